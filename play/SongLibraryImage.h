// The full-screen song browser over the library: the book page lists the
// books, the song page the songs of the current book. The object's position
// is its top-left corner; rows go downwards from there.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Types.h"
#include "play/SongLibrary.h"
#include "render/Bitmap.h"
#include "render/Color.h"
#include "render/Object.h"
#include "render/StringImage.h"
#include "render/Texture.h"

class BG_SongLibraryImage : public BG_Object, public BG_Color, public BG_SongLibrary {
public:
    explicit BG_SongLibraryImage(std::string folder = "Songs");

    // Stores the size and lays the rows out (the texts once the font is built).
    void SetSize(float w, float h) override;
    // 0 book page, 1 song page; only while a book is current. The song page
    // starts scrolled to its top with the first song current when none was.
    void SetMode(u32 mode);
    // The marks for more entries above and below ("Data/limit_*.bmp").
    void LoadPictures();
    // Clears the view and draws the current page.
    void Draw();
    // Texts shown after the captions of the song page ("best 27/30 at
    // 80%"), by book name and song title.
    using SongNotes = std::map<std::pair<std::string, std::string>, std::string>;
    void SetSongNotes(SongNotes notes) { mSongNotes = std::move(notes); }
    // The note of a song (for a file that does not read, why), or null.
    const std::string* SongNote(const BG_SongBook& book, const BG_SongDescription& song) const;

    u32 mMode = 0;
    i32 mFirstBook = 0;
    i32 mFirstSong = 0;
    u32 mSongPage = 20;

    BG_StringImage mRowPainter;
    BG_StringImage mSongRowPainter;
    BG_StringImage mSongNotePainter;
    BG_StringImage mBackLine;
    BG_StringImage mBookHelpLine;
    BG_StringImage mSongHelpLine;
    BG_Bitmap mLimitBitmap;
    BG_IconTexture mUpperMarks;
    BG_IconTexture mLowerMarks;

    float mScale = 1.0f;
    float mBookRow = 0.0f;  // row height of the book page, r
    float mSongRow = 0.0f;  // row height of the song page, s
    float mHeaderY = 0.0f;
    float mFirstBookY = 0.0f;
    float mLowerBookMarksY = 0.0f;
    float mBackLineY = 0.0f;
    float mFirstSongY = 0.0f;
    float mLowerSongMarksY = 0.0f;
    float mSongX = 0.0f;
    bool mTextsSized = false;
    // The rows' kept triangles, by place on the page (0 the header, then
    // the rows from the top), for the captions and for the song notes.
    std::vector<BG_TextTriangles> mRowTriangles;
    std::vector<BG_TextTriangles> mNoteTriangles;
    SongNotes mSongNotes;

private:
    // Sizes the lines of text for the rows; false while the font is not built.
    bool SizeTexts();
    void DrawBookPage();
    void DrawSongPage();
    void FillRow(float y, float height, float r, float g, float b) const;
    // Three marks side by side, centred on the middle of the row at y.
    void DrawMarks(BG_IconTexture& marks, float y, float size);
    // Draws text with the painter, narrowed when it would not fit between x
    // and the right edge (or, centred, between both edges).
    // Each row keeps its text's triangles (see mRowTriangles).
    static BG_TextTriangles& Kept(std::vector<BG_TextTriangles>& rows, std::size_t row);
    void DrawFitted(BG_StringImage& painter, const char* text, float x, float y, std::size_t row);
    // A song's caption and its note after it, both narrowed alike when
    // together they would not fit.
    void DrawSongRow(const char* caption, const std::string* note, float y, std::size_t row);
    void PlaceHelpLine(BG_StringImage& line);
};
