#include "midi/musicxml/MusicXMLDocument.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "base/Error.h"
#include "base/Format.h"
#include "midi/musicxml/MXLArchive.h"
#include "platform/FileIO.h"

namespace {

bool IsScoreRoot(const pugi::xml_node& root)
{
    return std::strcmp(root.name(), "score-partwise") == 0 || std::strcmp(root.name(), "score-timewise") == 0;
}

// Text without the blanks around it.
std::string Trimmed(const char* text)
{
    std::string value = text;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!value.empty() && blank(value.back())) value.pop_back();
    std::size_t first = 0;
    while (first < value.size() && blank(value[first])) ++first;
    return value.substr(first);
}

// "line 3, column 14" of a byte offset.
std::string Where(std::string_view text, std::ptrdiff_t offset)
{
    const std::size_t end = std::min(text.size(), std::size_t(std::max<std::ptrdiff_t>(0, offset)));
    const std::string_view before = text.substr(0, end);
    const std::size_t line = std::size_t(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = end - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return BG_Format("line %zu, column %zu", line, column);
}

std::string ReadCapped(const std::string& fileName, u64 limit)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    if (!error && size > limit)
        throw BG_Error(BG_Format("the file has %ju bytes, more than a score may have (%ju)", size,
                                 std::uintmax_t(limit)));
    std::string bytes;
    std::string why;
    if (!BG_ReadWholeFile(fileName, bytes, &why)) throw BG_Error("the file cannot be opened: " + why);
    if (bytes.size() > limit)
        throw BG_Error(BG_Format("the file has %zu bytes, more than a score may have (%ju)", bytes.size(),
                                 std::uintmax_t(limit)));
    return bytes;
}

}  // namespace

void BG_MusicXMLDocument::Parse(std::string_view bytes)
{
    std::string inflated;
    if (BG_MXLArchive::IsArchive(bytes)) {
        inflated = BG_MXLArchive::RootFileText(bytes);
        bytes = inflated;
    }
    if (bytes.size() > kMaxTextSize)
        throw BG_Error(BG_Format("the score has %zu bytes, more than a score may have (%ju)", bytes.size(),
                                 std::uintmax_t(kMaxTextSize)));
    mParts.clear();
    // parse_default reads no document type definition and expands only
    // XML's five entities and character references.
    const pugi::xml_parse_result parsed =
        mDocument.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed)
        throw BG_Error(BG_Format("not well-formed XML at %s: %s", Where(bytes, parsed.offset).c_str(),
                                 parsed.description()));
    mRoot = mDocument.document_element();
    if (!IsScoreRoot(mRoot))
        throw BG_Error(BG_Format("not a MusicXML score: the outermost element is <%s>, not <score-partwise> or "
                                 "<score-timewise>",
                                 mRoot.name()));
    CollectParts();
}

void BG_MusicXMLDocument::ParseFile(const std::string& fileName) { Parse(ReadCapped(fileName, kMaxTextSize)); }

bool BG_MusicXMLDocument::IsScoreFile(const std::string& fileName)
{
    try {
        const std::string bytes = ReadCapped(fileName, kMaxTextSize);
        if (BG_MXLArchive::IsArchive(bytes)) return false;
        // A score broken further on is still a score (the library shows
        // it as one that does not read): the part parsed tells.
        pugi::xml_document document;
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_minimal);
        return IsScoreRoot(document.document_element());
    } catch (const BG_Error&) {
        return false;
    }
}

void BG_MusicXMLDocument::CollectParts()
{
    std::map<std::string, std::string> names;
    std::vector<std::string> listed;
    for (pugi::xml_node part : mRoot.child("part-list").children("score-part")) {
        const std::string id = part.attribute("id").as_string();
        names[id] = Trimmed(part.child_value("part-name"));
        listed.push_back(id);
    }
    auto partOf = [&](const std::string& id) -> BG_MusicXMLPartNodes& {
        for (BG_MusicXMLPartNodes& part : mParts)
            if (part.mId == id) return part;
        mParts.push_back({id, names[id], {}});
        return mParts.back();
    };
    if (Kind() == "score-partwise") {
        for (pugi::xml_node part : mRoot.children("part")) {
            BG_MusicXMLPartNodes& nodes = partOf(part.attribute("id").as_string());
            for (pugi::xml_node measure : part.children("measure")) nodes.mMeasures.push_back({measure, measure});
        }
        return;
    }
    // A timewise score holds the parts inside each measure: the listed
    // order first, then parts met only in the measures.
    for (const std::string& id : listed) partOf(id);
    std::size_t count = 0;
    for (pugi::xml_node measure : mRoot.children("measure")) {
        ++count;
        for (pugi::xml_node part : measure.children("part"))
            partOf(part.attribute("id").as_string()).mMeasures.push_back({measure, part});
        // A part missing from a measure is silent there, and its later
        // measures stay in their places.
        for (BG_MusicXMLPartNodes& part : mParts)
            if (part.mMeasures.size() < count) part.mMeasures.push_back({measure, pugi::xml_node()});
    }
    mParts.erase(std::remove_if(mParts.begin(), mParts.end(),
                                [](const BG_MusicXMLPartNodes& part) {
                                    return std::none_of(part.mMeasures.begin(), part.mMeasures.end(),
                                                        [](const BG_MusicXMLMeasure& m) { return bool(m.mMusic); });
                                }),
                 mParts.end());
}

std::string BG_MusicXMLDocument::Kind() const { return mRoot.name(); }

std::string BG_MusicXMLDocument::Version() const { return mRoot.attribute("version").as_string(); }

std::string BG_MusicXMLDocument::Title() const
{
    std::string title = Trimmed(mRoot.child("work").child_value("work-title"));
    if (title.empty()) title = Trimmed(mRoot.child_value("movement-title"));
    return title;
}

std::string BG_MusicXMLDocument::Composer() const
{
    for (pugi::xml_node creator : mRoot.child("identification").children("creator"))
        if (std::strcmp(creator.attribute("type").as_string(), "composer") == 0) return Trimmed(creator.child_value());
    return {};
}
