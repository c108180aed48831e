// The import of MusicXML scores written as notation programs write them:
// a piano piece with voices, ties, triplets, clef changes and an 8va; two
// single-staff parts as the hands; a timewise score; the compressed form;
// what the score cannot show, counted; and bad files refused with where
// they are wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/TempFolder.h"
#include "midi/SoundingNotes.h"
#include "midi/import/NoteListText.h"
#include "midi/musicxml/MXLBytes.h"
#include "midi/musicxml/MusicXMLImport.h"
#include "songfile/ErrorOf.h"

namespace {

std::string ScoreFile(const std::string& name)
{
    const char* root = std::getenv("CLAVORUNE_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/midi/musicxml/scores/" + name;
}

std::string Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

struct Imported {
    BG_StaffObjectArray score;
    BG_MusicXMLImportReport report;
};

void Import(Imported& out, const std::string& bytes, BG_MusicXMLImportOptions options = {})
{
    out.report = BG_MusicXMLImport::ImportBytes(bytes, options, out.score);
}

std::string ReportText(const BG_MusicXMLImportReport& report)
{
    std::ostringstream text;
    report.Print(text);
    return text.str();
}

// One piano part of two staves: the attributes of its first measure, then
// the measures' music.
std::string PianoScore(const std::vector<std::string>& measures, const std::string& attributes =
                                                                        "<divisions>1</divisions><staves>2</staves>")
{
    std::string text = "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\">"
                       "<part-name>Piano</part-name></score-part></part-list><part id=\"P1\">";
    for (std::size_t m = 0; m < measures.size(); ++m)
        text += "<measure number=\"" + std::to_string(m + 1) + "\">" +
                (m == 0 ? "<attributes>" + attributes + "</attributes>" : "") + measures[m] + "</measure>";
    return text + "</part></score-partwise>";
}

// A note of a pitch name ("C4", "F#5", "Bb3") lasting duration divisions.
std::string Note(const std::string& name, int duration, int staff = 1, const std::string& more = "")
{
    std::string pitch = "<step>" + name.substr(0, 1) + "</step>";
    std::size_t at = 1;
    if (name[at] == '#' || name[at] == 'b')
        pitch += std::string("<alter>") + (name[at++] == '#' ? "1" : "-1") + "</alter>";
    pitch += "<octave>" + name.substr(at) + "</octave>";
    return "<note>" + more + "<pitch>" + pitch + "</pitch><duration>" + std::to_string(duration) +
           "</duration><staff>" + std::to_string(staff) + "</staff></note>";
}

const std::vector<std::string> kLittleWaltz = {
    "REST RIGHT 32 0", "NOTE 74 2 16 32", "NOTE 71 0 16 48", "NOTE 67 2 48 48", "NOTE 74 0 16 64",
    "NOTE 79) 0 16 80", "NOTE 79] 0 16 96", "TRIPLET RIGHT UP 3 24 49 ARC 16 112", "NOTE 78 2 8 0", "NOTE 76 2 8 8",
    "NOTE 74 2 8 16", "TRIPLET_END RIGHT", "NOTE 72 2 16 128", "OCTAVE RIGHT UP 144", "NOTE 91 2 16 144",
    "NOTE 95 2 16 160", "NOTE 98 2 16 176", "OCTAVE_END RIGHT 192", "NOTE 79 2 32 192", "REST RIGHT 16 224",
    "REST LEFT 48 0", "CHORD 43+50 3 48 48", "CLEF LEFT 96", "NOTE 64 3 16 96", "NOTE 60 3 16 112",
    "NOTE 57 3 16 128", "CLEF LEFT 144", "NOTE 43 3 48 144", "REST LEFT 48 192"};

TEST(MusicXMLImport, APianoPieceLooksLikeItsPage)
{
    // A pickup, two voices on the upper staff, a chord, a tie across the bar
    // line, eighth triplets, the lower staff in the treble clef for a
    // measure, an 8va, a grace note and marks the score does not show.
    Imported waltz;
    BG_MusicXMLImport::ImportFile(ScoreFile("Little Waltz.musicxml"), {}, waltz.score);
    Import(waltz, Bytes(ScoreFile("Little Waltz.musicxml")));
    EXPECT_EQ(ObjectsText(waltz.score), kLittleWaltz);
    EXPECT_EQ(waltz.score.mTitle, "Little Waltz");
    EXPECT_EQ(waltz.score.mAuthor, "Mira Holm");
    EXPECT_EQ(waltz.score.mTaktBitNumber, 3u);
    EXPECT_EQ(waltz.score.mBitDuration, 16u);
    EXPECT_EQ(waltz.score.mKeyAlterations, 1u);
    EXPECT_EQ(waltz.score.mFlats, 0u);
    EXPECT_EQ(waltz.score.mTimeCompression, 39u);  // 96 quarter notes a minute
    EXPECT_EQ(waltz.score.mTactCount, 5u);
    EXPECT_EQ(waltz.score.mShowTactNumber, 4u);  // the file has no line breaks
    const BG_MusicXMLImportReport& report = waltz.report;
    EXPECT_EQ(report.mNotesKept, 19u);  // the tied G is one note
    EXPECT_EQ(report.mNotShown, (std::map<std::string, u32>{{"articulations", 1},
                                                             {"dynamic marks", 1},
                                                             {"fermatas", 1},
                                                             {"fingerings", 1},
                                                             {"grace notes", 1},
                                                             {"ornaments", 1},
                                                             {"slurs", 1}}));
    EXPECT_EQ(report.mRepeats, 1u);
    EXPECT_EQ(report.mVoltas, 1u);
    const std::string text = ReportText(report);
    for (const char* line :
         {"part 1 (P1) \"Piano\": 2 staves, 20 notes, staff 1 right hand, staff 2 left hand\n",
          "tempo: 96.0 quarter notes per minute (from the file), 39 ms per unit\n",
          "time signature: 3/4 (3 beats of 16 units)\n", "key: 1 sharp (G major), from the file\n",
          "pickup: the first measure is 16 units long: the score's first measure begins with 32 units of rest\n",
          ", 1 grace note, 1 ornament, 1 slur, 1 repeat and 1 volta (the music is played once, as written)\n",
          "cannot hold: 1 measure with more than one voice on a staff: the voices are merged into one hand's "
          "chords\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

TEST(MusicXMLImport, TheCompressedScoreIsTheSameScore)
{
    const std::string plain = Bytes(ScoreFile("Little Waltz.musicxml"));
    // The container may list other renderings before the score.
    const std::string container =
        "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"Little Waltz.pdf\" "
        "media-type=\"application/pdf\"/><rootfile full-path=\"score/Little Waltz.musicxml\" "
        "media-type=\"application/vnd.recordare.musicxml+xml\"/></rootfiles></container>";
    TempFolder folder;
    const std::string path = folder.Path("Waltz.MXL");
    std::ofstream(path, std::ios::binary) << ZipBytes(
        {{"mimetype", "application/vnd.recordare.musicxml"}, {"META-INF/container.xml", container},
         {"Little Waltz.pdf", "%PDF"}, {"score/Little Waltz.musicxml", plain}});
    BG_StaffObjectArray score;
    BG_MusicXMLImport::ImportFile(path, {}, score);
    EXPECT_EQ(ObjectsText(score), kLittleWaltz);
    EXPECT_EQ(score.mTitle, "Little Waltz");
    std::string title, author;
    BG_MusicXMLImport::ReadDescription(path, title, author);
    EXPECT_EQ(title, "Little Waltz");
    EXPECT_EQ(author, "Mira Holm");
}

TEST(MusicXMLImport, TwoSingleStaffPartsAreTheHandsByTheirClefs)
{
    // The bass part first; 6/8 in F major with a flat outside the key and
    // a later change of key.
    const std::string boat = Bytes(ScoreFile("Two Hands.musicxml"));
    Imported both;
    Import(both, boat);
    EXPECT_EQ(both.report.mParts[0].mUse, "left hand");
    EXPECT_EQ(both.report.mParts[1].mUse, "right hand");
    EXPECT_EQ(ObjectsText(both.score),
              (std::vector<std::string>{"NOTE 69 0 8 0", "NOTE -70 2 8 8", "NOTE 72 2 8 16", "NOTE 77 2 24 24",
                                        "NOTE -68 0 16 48", "NOTE 67 0 8 64", "NOTE 65 0 24 72", "NOTE 64 0 48 96",
                                        "NOTE 53 1 24 0", "NOTE 48 3 24 24", "NOTE -46 3 48 48", "NOTE 48 3 8 96",
                                        "NOTE 52 1 8 104", "NOTE 55 1 8 112", "NOTE 48 3 24 120"}));
    EXPECT_EQ(both.score.mTaktBitNumber, 6u);  // as the page writes it
    EXPECT_EQ(both.score.mBitDuration, 8u);
    EXPECT_EQ(both.score.mKeyAlterations, 1u);
    EXPECT_EQ(both.score.mFlats, 1u);
    EXPECT_EQ(both.score.mTitle, "Boat Song");  // the movement's title where the work has none
    EXPECT_EQ(both.score.mAuthor, "Traditional");
    EXPECT_EQ(both.report.mNotices, (std::vector<std::string>{"1 later key signature change: the score keeps the "
                                                              "first key (the notes keep their spelling)"}));

    // --parts picks; one part alone plays the hand of its clef.
    struct Case {
        const char* parts;
        std::vector<std::string> uses;
        u32 notes;
    } cases[] = {{"1", {"left hand", "left out: not in --parts"}, 7},
                 {"2", {"left out: not in --parts", "right hand"}, 8},
                 {"2,1", {"left hand", "right hand"}, 15}};
    for (const Case& c : cases) {
        BG_MusicXMLImportOptions options;
        options.SetParts(c.parts);
        Imported picked;
        Import(picked, boat, options);
        EXPECT_EQ(picked.report.mParts[0].mUse, c.uses[0]) << c.parts;
        EXPECT_EQ(picked.report.mParts[1].mUse, c.uses[1]) << c.parts;
        EXPECT_EQ(picked.report.mNotesKept, c.notes) << c.parts;
    }
    BG_MusicXMLImportOptions three;
    three.SetParts("3");
    Imported none;
    EXPECT_EQ(ErrorOf([&] { Import(none, boat, three); }), "--parts: the score has 2 parts, there is no part 3");
    EXPECT_NE(ErrorOf([&] { three.SetParts("0"); }).find("--parts 0: a list of part numbers"), std::string::npos);
}

TEST(MusicXMLImport, ATimewiseScoreIsReadAsItsParts)
{
    Imported chorale;
    Import(chorale, Bytes(ScoreFile("Timewise.musicxml")));
    EXPECT_EQ(ObjectsText(chorale.score),
              (std::vector<std::string>{"NOTE 72 2 64 0", "CHORD 76+79 2 32 64", "REST RIGHT 32 96", "NOTE 48 3 64 0",
                                        "REST LEFT 32 64", "NOTE 43 3 32 96"}));
    EXPECT_EQ(chorale.report.mKind, "score-timewise");

    // A part missing from a measure is silent there; its next measure stays
    // in its place.
    const std::string gap =
        "<score-timewise><part-list><score-part id=\"A\"/><score-part id=\"B\"/></part-list><measure>"
        "<part id=\"A\"><attributes><divisions>1</divisions><clef><sign>G</sign></clef></attributes>" +
        Note("C5", 4) + "</part></measure><measure><part id=\"A\">" + Note("D5", 4) +
        "</part><part id=\"B\"><attributes><divisions>1</divisions><clef><sign>F</sign></clef></attributes>" +
        Note("C3", 4) + "</part></measure></score-timewise>";
    Imported gapped;
    Import(gapped, gap);
    EXPECT_EQ(SoundingText(gapped.score), (std::vector<std::string>{"R72@0+64", "L48@64+64", "R74@64+64"}));
    EXPECT_EQ(chorale.report.mKey, "no key signature in the file, none shown (the notes suggest C major)");
}

TEST(MusicXMLImport, PartsAndStavesNoHandPlaysAreLeftOutAndListed)
{
    // A voice above a piano of three staves, and a drum part.
    const std::string score =
        "<score-partwise><part-list><score-part id=\"V\"><part-name>Voice</part-name></score-part>"
        "<score-part id=\"P\"><part-name>Organ</part-name></score-part>"
        "<score-part id=\"D\"><part-name>Drums</part-name></score-part></part-list>"
        "<part id=\"V\"><measure><attributes><divisions>1</divisions></attributes>" +
        Note("E5", 4, 1, "") +
        "</measure></part><part id=\"P\"><measure><attributes><divisions>1</divisions><staves>3</staves>"
        "</attributes>" +
        Note("C5", 4) + "<backup><duration>4</duration></backup>" + Note("C3", 4, 2) +
        "<backup><duration>4</duration></backup>" + Note("C2", 4, 3) +
        "</measure></part><part id=\"D\"><measure><attributes><divisions>1</divisions><clef><sign>percussion</sign>"
        "</clef></attributes><note><unpitched><display-step>C</display-step><display-octave>5</display-octave>"
        "</unpitched><duration>4</duration></note></measure></part></score-partwise>";
    Imported imported;
    Import(imported, score);
    EXPECT_EQ(imported.report.mParts[0].mUse, "left out: accompaniment");
    EXPECT_EQ(imported.report.mParts[1].mUse, "staff 1 right hand, staff 2 left hand, staves 3 to 3 left out");
    EXPECT_EQ(imported.report.mParts[2].mUse, "left out: percussion");
    EXPECT_EQ(imported.report.mNotesDropped, (std::map<std::string, u32>{{"on a staff that no hand plays", 1}}));
    EXPECT_EQ(SoundingText(imported.score), (std::vector<std::string>{"L48@0+64", "R72@0+64"}));
}

TEST(MusicXMLImport, WhatTheScoreCannotHoldIsCountedAndKeptAsCloseAsItCan)
{
    const std::string score = PianoScore(
        {// a two-octave mark left open, lyrics, a C clef on the lower staff
         "<sound tempo=\"60\"/><direction><direction-type><octave-shift type=\"down\" size=\"15\"/>"
         "</direction-type></direction>" +
             Note("C6", 2) + Note("D6", 1) + Note("E6", 1, 1, "<lyric><text>la</text></lyric>") +
             "<backup><duration>4</duration></backup><attributes><clef number=\"2\"><sign>C</sign><line>3</line>"
             "</clef></attributes>" +
             Note("C4", 4, 2),
         // a later time signature and tempo, and a cue note for the upper staff
         "<attributes><time><beats>3</beats><beat-type>4</beat-type></time></attributes><sound tempo=\"90\"/>" +
             Note("G5", 3, 1, "<cue/>") + "<backup><duration>3</duration></backup>" + Note("C3", 3, 2)},
        "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves>");
    Imported imported;
    Import(imported, score);
    EXPECT_EQ(imported.report.mTempo, 60.0);
    EXPECT_EQ(imported.report.mNotesDropped,
              (std::map<std::string, u32>{{"cue notes (another part's, for reading)", 1}}));
    EXPECT_EQ(imported.report.mNotShown, (std::map<std::string, u32>{{"lyric syllables", 1}}));
    const std::vector<std::string> notices = imported.report.mNotices;
    for (const char* notice : {"1 later time signature change: the score keeps 4/4 throughout, so later bar lines "
                               "are the score's own",
                               "1 later tempo change: the score keeps the first tempo throughout",
                               "1 C clef: shown as the treble or the bass clef",
                               "1 two-octave mark: shown as one octave, the notes an octave off the page"})
        EXPECT_NE(std::find(notices.begin(), notices.end(), notice), notices.end()) << notice;
    // The mark left open closes where the music ends; the alto clef reads
    // as the treble clef on the lower staff.
    const std::vector<std::string> objects = ObjectsText(imported.score);
    for (const char* object : {"OCTAVE RIGHT UP 0", "OCTAVE_END RIGHT 112", "CLEF LEFT 0"})
        EXPECT_NE(std::find(objects.begin(), objects.end(), object), objects.end()) << object;
}

TEST(MusicXMLImport, TupletsOtherThanTripletsMoveToTheNearestPlacesTheScoreHolds)
{
    std::string quintuplet;
    for (const char* name : {"C5", "D5", "E5", "F5", "G5"})
        quintuplet += Note(name, 1, 1, "") .replace(6, 0, "<time-modification><actual-notes>5</actual-notes>"
                                                     "<normal-notes>4</normal-notes></time-modification>");
    Imported imported;
    Import(imported, PianoScore({quintuplet + Note("C5", 15)}, "<divisions>5</divisions><staves>2</staves>"));
    EXPECT_EQ(SoundingText(imported.score),
              (std::vector<std::string>{"R72@0+4", "R74@4+2", "R76@6+4", "R77@10+2", "R79@12+4", "R72@16+48"}));
    const std::vector<std::string>& notices = imported.report.mNotices;
    for (const char* notice :
         {"5 notes at places the score cannot hold (tuplets other than triplets): moved to the nearest places it holds",
          "5 notes in tuplets other than triplets: written in the plain note values of their lengths"})
        EXPECT_NE(std::find(notices.begin(), notices.end(), notice), notices.end()) << notice;
}

TEST(MusicXMLImport, EntitiesAreNeitherFetchedNorExpanded)
{
    TempFolder folder;
    std::ofstream(folder.Path("secret.txt")) << "SECRET-CONTENTS";
    std::string laughs = "<!ENTITY lol \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        std::string lower = level == 1 ? "&lol;" : "&lol" + std::to_string(level - 1) + ";";
        std::string ten;
        for (int i = 0; i < 10; ++i) ten += lower;
        laughs += "<!ENTITY lol" + std::to_string(level) + " \"" + ten + "\">";
    }
    const std::string score = "<?xml version=\"1.0\"?><!DOCTYPE score-partwise [<!ENTITY secret SYSTEM \"file://" +
                              folder.Path("secret.txt") + "\">" + laughs +
                              "]><score-partwise><work><work-title>&secret;</work-title></work><identification>"
                              "<creator type=\"composer\">&lol9;</creator></identification><part-list><score-part "
                              "id=\"P1\"/></part-list><part id=\"P1\"><measure><attributes><divisions>1</divisions>"
                              "</attributes>" +
                              Note("C4", 4) + "</measure></part></score-partwise>";
    Imported imported;
    Import(imported, score);
    EXPECT_EQ(imported.score.mTitle, "&secret;");
    EXPECT_EQ(imported.score.mAuthor, "&lol9;");
}

TEST(MusicXMLImport, BadFilesAreRefusedWithWhereTheyAreWrong)
{
    const std::string waltz = Bytes(ScoreFile("Little Waltz.musicxml"));
    std::string claimsAGigabyte = ZipBytes(
        {{"META-INF/container.xml", ContainerXML("score.xml")}, {"score.xml", waltz}});
    ClaimSize(claimsAGigabyte, "score.xml", 1u << 30);
    std::string inflatesMore = ZipBytes({{"META-INF/container.xml", ContainerXML("score.xml")}, {"score.xml", waltz}});
    ClaimSize(inflatesMore, "score.xml", 100);
    const std::string oneNote = "<attributes><divisions>1</divisions></attributes>" + Note("C4", 4);
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"not XML", "this is no score", "not well-formed XML at line 1, column 17: No document element found"},
        {"a measure with no end", waltz.substr(0, waltz.find("</measure>", 4000)),
         "not well-formed XML at line 131, column 4: Start-end tags mismatch"},
        {"not MusicXML", "<html><body/></html>",
         "not a MusicXML score: the outermost element is <html>, not <score-partwise> or <score-timewise>"},
        {"no parts", "<score-partwise/>", "the score has no parts"},
        {"not a zip archive", std::string("PK\3\4 and then nothing", 22), "not a zip archive"},
        {"a zip without a container", ZipBytes({{"score.xml", waltz}}), "the archive has no META-INF/container.xml"},
        {"a container without a root file",
         ZipBytes({{"META-INF/container.xml", "<container><rootfiles/></container>"}, {"score.xml", waltz}}),
         "META-INF/container.xml names no MusicXML root file"},
        {"a root file missing from the archive", ZipBytes({{"META-INF/container.xml", ContainerXML("gone.xml")}}),
         "the archive has no gone.xml"},
        {"a gigabyte claimed", claimsAGigabyte, "score.xml claims 1073741824 bytes, more than a score may have"},
        {"more inflated than claimed", inflatesMore, "score.xml"},
        {"divisions 0", PianoScore({Note("C4", 4)}, "<divisions>0</divisions>"),
         "part 1 \"Piano\", measure 1 (number \"1\"): divisions 0: a quarter note must have at least one division"},
        {"a duration before the divisions", PianoScore({Note("C4", 4)}, ""),
         "part 1 \"Piano\", measure 1 (number \"1\"): a duration before the <divisions> say how long a quarter "
         "note is"},
        {"a duration of a lifetime", PianoScore({Note("C4", 1000000000)}),
         "measure 1 (number \"1\"): a duration of 1000000000 divisions is more than 64 whole notes"},
        {"a thousand staves", PianoScore({Note("C4", 4)}, "<divisions>1</divisions><staves>1000</staves>"),
         "<staves> 1000 is not between 1 and 64"},
        {"a note name that is none", PianoScore({"<note><pitch><step>H</step><octave>4</octave></pitch>"
                                                 "<duration>1</duration></note>"}),
         "measure 1 (number \"1\"): <step> \"H\" is not a note name"},
        {"a duration that is no number", PianoScore({oneNote, "<backup><duration>lots</duration></backup>"}),
         "measure 2 (number \"2\"): <duration> \"lots\" is not a number"},
        {"only rests", PianoScore({"<note><rest/><duration>4</duration></note>"}),
         "The MusicXML file has no notes to import"},
    };
    for (const Case& c : cases) {
        BG_StaffObjectArray score;
        const std::string error =
            ErrorOf([&] { BG_MusicXMLImport::ImportBytes(c.bytes, BG_MusicXMLImportOptions(), score); });
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(score.mTitle, "") << c.what;
    }
    // Errors of a file name it.
    TempFolder folder;
    const std::string path = folder.Path("broken.musicxml");
    std::ofstream(path) << "<score-partwise>";
    BG_StaffObjectArray score;
    EXPECT_EQ(ErrorOf([&] {
                  BG_MusicXMLImport::ImportFile(path, {}, score);
              }).rfind("Error import MusicXML file " + path + ":\n not well-formed XML at line 1", 0),
              0u);
}

TEST(MusicXMLImport, TheDescriptionIsTitleAndComposerElseTheFilesTitle)
{
    TempFolder folder;
    const std::string untitled = folder.Path("Study No. 2.xml");
    std::ofstream(untitled) << PianoScore({Note("C4", 4)});
    struct Case {
        std::string file, title, author;
    } cases[] = {{ScoreFile("Little Waltz.musicxml"), "Little Waltz", "Mira Holm"},
                 {ScoreFile("Two Hands.musicxml"), "Boat Song", "Traditional"},
                 {untitled, "Study No. 2", ""}};
    for (const Case& c : cases) {
        std::string title, author;
        BG_MusicXMLImport::ReadDescription(c.file, title, author);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(author, c.author);
    }
    EXPECT_TRUE(BG_MusicXMLDocument::IsScoreFile(untitled));
    const std::string other = folder.Path("other.xml");
    std::ofstream(other) << "<?xml version=\"1.0\"?><!-- a list --><catalogue/>";
    EXPECT_FALSE(BG_MusicXMLDocument::IsScoreFile(other));
    EXPECT_FALSE(BG_MusicXMLDocument::IsScoreFile(folder.Path("missing.xml")));
}

}  // namespace
