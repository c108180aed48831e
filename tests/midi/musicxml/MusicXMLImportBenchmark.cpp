// Importing a 10,000-note piano score of 250 measures as a notation program
// writes it (two staves; the upper one a voice of sixteenths over a voice
// of two-note quarter chords, the lower one eighth triplets over a
// four-note chord tied from measure to measure): parsing alone, and the whole import (parsing, parts, hands,
// grid, ties, note values, rests, Rebuild and ArrangeObjects), which should
// take under 100 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "midi/musicxml/MusicXMLDocument.h"
#include "midi/musicxml/MusicXMLImport.h"
#include "score/StaffObjectArray.h"

namespace {

constexpr int kMeasures = 250;
constexpr int kDivisions = 12;  // sixteenths and eighth triplets are whole

std::string Note(int pitch, int duration, int voice, int staff, const char* type, const std::string& more = "")
{
    static const char* const kSteps[12] = {"C", "C", "D", "D", "E", "F", "F", "G", "G", "A", "A", "B"};
    static const bool kSharp[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
    std::string note = "      <note>\n" + more + "        <pitch><step>" + kSteps[pitch % 12] + "</step>";
    if (kSharp[pitch % 12]) note += "<alter>1</alter>";
    return note + "<octave>" + std::to_string(pitch / 12 - 1) + "</octave></pitch>\n        <duration>" +
           std::to_string(duration) + "</duration>\n        <voice>" + std::to_string(voice) +
           "</voice>\n        <type>" + type + "</type>\n        <stem>" + (voice % 2 ? "up" : "down") +
           "</stem>\n        <staff>" + std::to_string(staff) + "</staff>\n      </note>\n";
}

std::string Backup() { return "      <backup><duration>48</duration></backup>\n"; }

std::string BuildScore(int& notes)
{
    notes = 0;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE score-partwise PUBLIC \"-//Recordare//"
                       "DTD MusicXML 4.0 Partwise//EN\" \"http://www.musicxml.org/dtds/partwise.dtd\">\n"
                       "<score-partwise version=\"4.0\">\n  <work><work-title>Benchmark</work-title></work>\n"
                       "  <part-list><score-part id=\"P1\"><part-name>Piano</part-name></score-part></part-list>\n"
                       "  <part id=\"P1\">\n";
    const std::string triplet = "        <time-modification><actual-notes>3</actual-notes><normal-notes>2"
                                "</normal-notes></time-modification>\n";
    for (int m = 0; m < kMeasures; ++m) {
        text += "    <measure number=\"" + std::to_string(m + 1) + "\">\n";
        if (m == 0)
            text += "      <attributes><divisions>12</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
                    "<beat-type>4</beat-type></time><staves>2</staves><clef number=\"1\"><sign>G</sign><line>2"
                    "</line></clef><clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>\n"
                    "      <sound tempo=\"100\"/>\n";
        for (int s = 0; s < 16; ++s, ++notes) text += Note(72 + (m + s) % 12, kDivisions / 4, 1, 1, "16th");
        text += Backup();
        for (int q = 0; q < 4; ++q) {
            for (int c = 0; c < 2; ++c, ++notes)
                text += Note(60 + (m + q) % 5 - 4 * c, kDivisions, 2, 1, "quarter", c ? "        <chord/>\n" : "");
        }
        text += Backup();
        for (int t = 0; t < 12; ++t, ++notes) text += Note(48 + (m + t) % 7, kDivisions / 3, 5, 2, "eighth", triplet);
        text += Backup();
        // A whole-measure chord, tied into the next measure's.
        const std::string tie = std::string(m > 0 ? "        <tie type=\"stop\"/>\n" : "") +
                                (m + 1 < kMeasures ? "        <tie type=\"start\"/>\n" : "");
        for (int c = 0; c < 4; ++c, ++notes)
            text += Note(29 + 5 * c, 4 * kDivisions, 6, 2, "whole", (c ? "        <chord/>\n" : "") + tie);
        text += "    </measure>\n";
    }
    return text + "  </part>\n</score-partwise>\n";
}

void ParseMusicXML(benchmark::State& state)
{
    int notes = 0;
    const std::string text = BuildScore(notes);
    for (auto _ : state) {
        BG_MusicXMLDocument document;
        document.Parse(text);
        benchmark::DoNotOptimize(document.Parts().size());
    }
    state.counters["notes"] = notes;
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(ParseMusicXML)->Unit(benchmark::kMillisecond);

void ImportMusicXML(benchmark::State& state)
{
    int notes = 0;
    const std::string text = BuildScore(notes);
    u32 kept = 0;
    for (auto _ : state) {
        BG_StaffObjectArray score;
        kept = BG_MusicXMLImport::ImportBytes(text, BG_MusicXMLImportOptions(), score).mNotesKept;
    }
    state.counters["notes"] = notes;
    state.counters["kept"] = kept;
}
BENCHMARK(ImportMusicXML)->Unit(benchmark::kMillisecond);

}  // namespace
