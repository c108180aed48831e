#include "play/SongLibraryImage.h"

#include <GL/gl.h>

#include <algorithm>

#include "base/Error.h"
#include "render/OutlineFont.h"

namespace {

// Leaves a little room at the edges when a line must be narrowed.
constexpr float kMargin = 0.01f;

}  // namespace

BG_SongLibraryImage::BG_SongLibraryImage(std::string folder) : BG_SongLibrary(std::move(folder))
{
    mRowPainter.SetColor(0.0f, 0.0f, 1.0f);
    mSongRowPainter.SetColor(0.0f, 0.0f, 0.0f);
    mSongRowPainter.mAlign = 0;
    mBackLine = ".. Back to Book List (SPACE key)";
    mBackLine.SetColor(0.0f, 0.8f, 0.0f);
    mBackLine.mAlign = 0;
    mBookHelpLine = "ESC-close the Window     UP/DOWN-choose music book     ENTER-open music book";
    mBookHelpLine.SetColor(0.0f, 0.8f, 0.0f);
    mSongHelpLine = "ESC-close the Window        UP/DOWN-choose a song        ENTER-open the song";
    mSongHelpLine.SetColor(0.0f, 0.8f, 0.0f);
    mUpperMarks.mQuarterTurns = 3;
    mLowerMarks.mQuarterTurns = 1;
}

void BG_SongLibraryImage::SetSize(float w, float h)
{
    BG_Object::SetSize(w, h);
    w = mWidth;
    h = mHeight;
    mScale = (w > 0.0f && h / w > 0.75f) ? 0.75f / (h / w) : 1.0f;

    const float r = h / static_cast<float>(mBookPage + 3);
    mBookRow = r;
    mHeaderY = -0.5f * r;
    mFirstBookY = -1.5f * r;
    mLowerBookMarksY = -(static_cast<float>(mBookPage) + 1.5f) * r;

    const float s = (h - 2.0f * r) / static_cast<float>(mSongPage + 3);
    mSongRow = s;
    mBackLineY = -r - 1.5f * s;
    mFirstSongY = -r - 2.5f * s;
    mLowerSongMarksY = -r - 1.5f * s - static_cast<float>(mSongPage + 1) * s;
    SizeTexts();
}

bool BG_SongLibraryImage::SizeTexts()
{
    // Text sizes come from the font's proportions; before the font is built
    // they wait for the first drawing.
    mTextsSized = gOutlineFont.mGlyphMetrics[static_cast<u8>('o')].blackBoxY > 0.0f;
    if (!mTextsSized) {
        return false;
    }
    mRowPainter.SetFullSize(0.8f * mBookRow);
    mSongRowPainter.SetFullSize(0.8f * mSongRow);
    mSongNotePainter.SetFullSize(0.6f * mSongRow);
    mSongNotePainter.mAlign = 0;
    mSongNotePainter.SetColor(0.0f, 0.5f, 0.2f);
    mBackLine.SetFullSize(0.8f * mSongRow);
    mSongX = 2.0f * mSongRowPainter.mWidth;
    PlaceHelpLine(mBookHelpLine);
    PlaceHelpLine(mSongHelpLine);
    return true;
}

void BG_SongLibraryImage::PlaceHelpLine(BG_StringImage& line)
{
    line.SetFullSize(0.5f * mBookRow);
    // Narrow windows narrow the letters, so that the line keeps to the page.
    const float room = mWidth - 2.0f * kMargin;
    const float width = line.TextWidth();
    if (width > room && room > 0.0f) {
        line.SetWidth(line.mWidth * room / width);
    }
    // The descenders touch the bottom edge.
    const float descender = line.FullHeight() - line.CapitalHeight();
    line.SetPosition(0.5f * mWidth, -mHeight + descender + 0.5f * line.mHeight);
}

void BG_SongLibraryImage::SetMode(u32 mode)
{
    if (mCurrentBook == -1) {
        return;
    }
    mMode = mode;
    if (mode == 1) {
        SelectFirstSong();
        mFirstSong = 0;
        CurrentBook()->Describe();
    }
}

void BG_SongLibraryImage::LoadPictures()
{
    mLimitBitmap.LoadMaskImage("Data/limit_mask.bmp", "Data/limit_image.bmp");
    mUpperMarks.SetBitmap(&mLimitBitmap);
    mLowerMarks.SetBitmap(&mLimitBitmap);
}

void BG_SongLibraryImage::Draw()
{
    glClear(GL_COLOR_BUFFER_BIT);
    if (!mTextsSized && !SizeTexts()) {
        return;
    }
    glPushMatrix();
    if (mScale < 1.0f) {
        glScalef(mScale, mScale, 1.0f);
    }
    TranslateView();
    try {
        if (mMode == 1) {
            DrawSongPage();
        } else {
            DrawBookPage();
        }
    } catch (...) {
        RestoreView();
        glPopMatrix();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        throw;
    }
    RestoreView();
    glPopMatrix();
}

void BG_SongLibraryImage::DrawBookPage()
{
    if (mCurrentBook == -1) {
        FillRow(-0.5f * mHeight, mHeight, mRed, mGreen, mBlue);
        mBookHelpLine.Draw();
        return;
    }
    CurrentBook();
    const i32 page = static_cast<i32>(mBookPage);
    if (mCurrentBook < mFirstBook) {
        mFirstBook = mCurrentBook;
    } else if (mCurrentBook - mFirstBook >= page) {
        mFirstBook = mCurrentBook - (page - 1);
    }
    const float r = mBookRow;
    FillRow(mFirstBookY - static_cast<float>(mCurrentBook - mFirstBook) * r, r, 1.0f, 1.0f, 0.5f);
    if (mFirstBook > 0) {
        DrawMarks(mUpperMarks, mHeaderY, 0.5f * r);
    }
    if (BookCount() - mFirstBook > page) {
        DrawMarks(mLowerMarks, mLowerBookMarksY, 0.5f * r);
    }
    const i32 last = std::min(BookCount(), mFirstBook + page);
    for (i32 k = mFirstBook; k < last; ++k) {
        if (k == mCurrentBook) {
            mRowPainter.SetColor(1.0f, 0.0f, 0.0f);
        } else {
            mRowPainter.SetColor(0.0f, 0.0f, 1.0f);
        }
        DrawFitted(mRowPainter, mBooks[static_cast<std::size_t>(k)]->mName.c_str(), 0.5f * mWidth,
                   mFirstBookY - static_cast<float>(k - mFirstBook) * r, 1 + static_cast<std::size_t>(k - mFirstBook));
    }
    mRowPainter.SetColor(0.0f, 0.0f, 1.0f);
    mBookHelpLine.Draw();
}

void BG_SongLibraryImage::DrawSongPage()
{
    if (mCurrentBook == -1) {
        throw BG_Error("No current book");
    }
    BG_SongBook& book = *CurrentBook();
    // A book shown after a scan without entering it is described here.
    book.Describe();
    const i32 page = static_cast<i32>(mSongPage);
    const float s = mSongRow;
    float highlightY;
    if (mCurrentSong == -1) {
        mFirstSong = 0;
        highlightY = mBackLineY;
    } else {
        book.CurrentSong(mCurrentSong);
        if (mCurrentSong < mFirstSong) {
            mFirstSong = mCurrentSong;
        } else if (mCurrentSong - mFirstSong >= page) {
            mFirstSong = mCurrentSong - (page - 1);
        }
        highlightY = mFirstSongY - static_cast<float>(mCurrentSong - mFirstSong) * s;
    }
    FillRow(highlightY, s, 1.0f, 1.0f, 0.5f);
    DrawFitted(mRowPainter, book.mName.c_str(), 0.5f * mWidth, mHeaderY, 0);
    if (mFirstSong > 0) {
        DrawMarks(mUpperMarks, mBackLineY, 0.8f * s);
    } else {
        if (mCurrentSong == -1) {
            mBackLine.SetColor(0.0f, 0.0f, 1.0f);
        } else {
            mBackLine.SetColor(0.0f, 0.8f, 0.0f);
        }
        DrawFitted(mBackLine, mBackLine.c_str(), mSongX, mBackLineY, 1);
    }
    if (book.SongCount() - mFirstSong > page) {
        DrawMarks(mLowerMarks, mLowerSongMarksY, 0.8f * s);
    }
    const i32 last = std::min(book.SongCount(), mFirstSong + page);
    for (i32 k = mFirstSong; k < last; ++k) {
        if (k == mCurrentSong) {
            mSongRowPainter.SetColor(1.0f, 0.0f, 0.0f);
        } else {
            mSongRowPainter.SetColor(0.0f, 0.0f, 0.0f);
        }
        const BG_SongDescription& song = *book.mSongs[static_cast<std::size_t>(k)];
        // Its facts, then its note.
        std::string shown = song.mFacts;
        if (const std::string* note = SongNote(book, song)) {
            shown += (shown.empty() ? "" : "   ") + *note;
        }
        DrawSongRow(song.mCaption.c_str(), shown.empty() ? nullptr : &shown,
                    mFirstSongY - static_cast<float>(k - mFirstSong) * s, 2 + static_cast<std::size_t>(k - mFirstSong));
    }
    mSongHelpLine.Draw();
}

const std::string* BG_SongLibraryImage::SongNote(const BG_SongBook& book, const BG_SongDescription& song) const
{
    if (!song.mUnreadable.empty()) {
        return &song.mUnreadable;
    }
    const std::string& title = song.mTitle.empty() ? song.mFileTitle : song.mTitle;
    const auto found = mSongNotes.find({book.mName, title});
    return found == mSongNotes.end() ? nullptr : &found->second;
}

void BG_SongLibraryImage::DrawSongRow(const char* caption, const std::string* note, float y, std::size_t row)
{
    if (note == nullptr) {
        DrawFitted(mSongRowPainter, caption, mSongX, y, row);
        return;
    }
    const float gap = 2.0f * mSongRowPainter.mWidth;
    const float captionWidth = mSongRowPainter.TextWidth(caption);
    const float noteWidth = mSongNotePainter.TextWidth(note->c_str());
    const float room = mWidth - mSongX - kMargin;
    const float scale = std::min(1.0f, room / std::max(captionWidth + gap + noteWidth, 1e-6f));
    const float captionNatural = mSongRowPainter.mWidth;
    const float noteNatural = mSongNotePainter.mWidth;
    mSongRowPainter.SetWidth(captionNatural * scale);
    mSongRowPainter.SetPosition(mSongX, y);
    mSongRowPainter.Draw(caption, Kept(mRowTriangles, row));
    mSongNotePainter.SetWidth(noteNatural * scale);
    // The notes share the caption's baseline.
    const float drop = mSongRowPainter.mHeight - mSongNotePainter.mHeight;
    mSongNotePainter.SetPosition(mSongX + scale * (captionWidth + gap), y - 0.5f * drop);
    mSongNotePainter.Draw(note->c_str(), Kept(mNoteTriangles, row));
    mSongRowPainter.SetWidth(captionNatural);
    mSongNotePainter.SetWidth(noteNatural);
}

void BG_SongLibraryImage::FillRow(float y, float height, float r, float g, float b) const
{
    const float top = y + 0.5f * height;
    const float bottom = y - 0.5f * height;
    glColor3f(r, g, b);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(0.0f, top);
    glVertex2f(0.0f, bottom);
    glVertex2f(mWidth, top);
    glVertex2f(mWidth, bottom);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
}

void BG_SongLibraryImage::DrawMarks(BG_IconTexture& marks, float y, float size)
{
    marks.SetSize(size, size);
    const float middle = 0.5f * mWidth;
    for (const float x : {middle - 2.0f * size, middle, middle + 2.0f * size}) {
        marks.SetPosition(x, y);
        marks.Draw();
    }
}

BG_TextTriangles& BG_SongLibraryImage::Kept(std::vector<BG_TextTriangles>& rows, std::size_t row)
{
    if (row >= rows.size()) {
        rows.resize(row + 1);
    }
    return rows[row];
}

void BG_SongLibraryImage::DrawFitted(BG_StringImage& painter, const char* text, float x, float y, std::size_t row)
{
    const float room = painter.mAlign == 1 ? mWidth - 2.0f * kMargin : mWidth - x - kMargin;
    const float width = painter.TextWidth(text);
    const float natural = painter.mWidth;
    if (width > room && room > 0.0f) {
        painter.SetWidth(natural * room / width);
    }
    painter.SetPosition(x, y);
    painter.Draw(text, Kept(mRowTriangles, row));
    painter.SetWidth(natural);
}
