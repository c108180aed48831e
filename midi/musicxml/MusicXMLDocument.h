// A MusicXML score parsed (pugixml): partwise or timewise, of any version,
// seen as parts that each hold their measures in order. The parser never
// reads a document type definition and expands no entity but XML's own, so
// nothing outside the text is fetched and nothing is multiplied.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/Types.h"

struct BG_MusicXMLMeasure {
    // The element with the measure's attributes (number, implicit).
    pugi::xml_node mMeasure;
    // The element whose children are the music: the measure itself in a
    // partwise score, the part inside the measure in a timewise one.
    pugi::xml_node mMusic;
};

struct BG_MusicXMLPartNodes {
    std::string mId;
    std::string mName;  // from the part list
    std::vector<BG_MusicXMLMeasure> mMeasures;
};

class BG_MusicXMLDocument {
public:
    // The most bytes a score's text may have.
    static constexpr u64 kMaxTextSize = 64u << 20;

    // Parses the text of a score, or of a compressed score (.mxl), told by
    // its bytes. BG_Error says what is wrong and where (line and column).
    void Parse(std::string_view bytes);
    // Reads and parses a file, refused above kMaxTextSize before it is read.
    void ParseFile(const std::string& fileName);
    // True when a file's outermost element is a MusicXML score's, even
    // when the file breaks off later (for files whose name does not say
    // it, .xml); false for any other file.
    static bool IsScoreFile(const std::string& fileName);

    // "score-partwise" or "score-timewise", and the version ("" when none).
    std::string Kind() const;
    std::string Version() const;
    std::string Title() const;
    std::string Composer() const;
    // The parts in the order of the file, with their measures.
    const std::vector<BG_MusicXMLPartNodes>& Parts() const { return mParts; }

private:
    void CollectParts();

    pugi::xml_document mDocument;
    pugi::xml_node mRoot;
    std::vector<BG_MusicXMLPartNodes> mParts;
};
