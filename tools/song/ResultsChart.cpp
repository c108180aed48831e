#include "tools/song/ResultsChart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "base/Error.h"
#include "base/Utf8.h"
#include "play/MeasureTrouble.h"

namespace {

constexpr double kWidth = 1200.0;
constexpr double kLeft = 90.0;    // the axes' labels
constexpr double kRight = 270.0;  // the legends
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr double kHeading = 80.0;
constexpr double kAccuracyHeight = 220.0;
constexpr double kSpeedHeight = 160.0;
constexpr double kPanelGap = 75.0;
constexpr double kAxisRoom = 55.0;
// Rows beyond this many bars would make no picture to read.
constexpr u32 kMostBars = 400;
// A measure that cost this much or more is drawn in the darkest red.
constexpr double kDarkestCost = 6.0;
constexpr std::size_t kMostLegendSongs = 14;

struct Colour {
    double mRed;
    double mGreen;
    double mBlue;
};

constexpr Colour kText{0.15, 0.15, 0.15};
constexpr Colour kGrid{0.85, 0.85, 0.85};
constexpr Colour kNotPlayed{0.93, 0.93, 0.93};
constexpr Colour kClean{0.78, 0.92, 0.78};
constexpr Colour kLoopPass{0.2, 0.45, 0.75};
constexpr Colour kPlayThrough{0.75, 0.75, 0.75};
constexpr Colour kLines[] = {{0.12, 0.47, 0.71}, {0.85, 0.37, 0.01}, {0.17, 0.63, 0.17}, {0.84, 0.15, 0.16},
                             {0.58, 0.40, 0.74}, {0.55, 0.34, 0.29}, {0.89, 0.47, 0.76}, {0.5, 0.5, 0.5},
                             {0.74, 0.74, 0.13}, {0.09, 0.75, 0.81}};

Colour Mix(const Colour& a, const Colour& b, double t)
{
    return {a.mRed + (b.mRed - a.mRed) * t, a.mGreen + (b.mGreen - a.mGreen) * t, a.mBlue + (b.mBlue - a.mBlue) * t};
}

// Green for a bar without trouble (a few frames of waiting are none), then
// light yellow for a little, through orange, to dark red for a lot.
Colour CostColour(double cost)
{
    if (cost < kTroubleCost) {
        return kClean;
    }
    const double t = (std::min(cost, kDarkestCost) - kTroubleCost) / (kDarkestCost - kTroubleCost);
    constexpr Colour yellow{1.0, 0.92, 0.45};
    constexpr Colour orange{0.96, 0.55, 0.16};
    constexpr Colour red{0.65, 0.05, 0.05};
    return t < 0.5 ? Mix(yellow, orange, t / 0.5) : Mix(orange, red, (t - 0.5) / 0.5);
}

// Cairo takes UTF-8 only: a text that is not (a title from an old file) is
// read as Latin-1, byte by byte.
std::string Shown(std::string_view text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        u32 codePoint = 0;
        const std::size_t length = BG_Utf8SequenceLength(text, i, codePoint);
        if (length != 0) {
            shown.append(text.substr(i, length));
            i += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i++]);
        if (byte < 0x80) {
            shown += static_cast<char>(byte);
        } else if (byte < 0xA0) {
            shown += '?';
        } else {
            shown += static_cast<char>(0xC0 | (byte >> 6));
            shown += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return shown;
}

std::string SongName(const std::string& book, const std::string& title)
{
    return Shown(book.empty() ? title : book + " / " + title);
}

// A step for the ticks of n plays: about ten ticks at most.
std::size_t TickStep(std::size_t n)
{
    for (const std::size_t step : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000}) {
        if (n / step <= 10) {
            return step;
        }
    }
    return 10000;
}

class Painter {
public:
    explicit Painter(cairo_t* cr) : mCr(cr) {}

    void SetColour(const Colour& colour) { cairo_set_source_rgb(mCr, colour.mRed, colour.mGreen, colour.mBlue); }

    // align: 0 from x, 1 centred on x, 2 ending at x; y is the baseline.
    void Text(double x, double y, const std::string& text, double size, int align = 0, bool bold = false,
              const Colour& colour = kText)
    {
        cairo_select_font_face(mCr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(mCr, size);
        cairo_text_extents_t extents;
        cairo_text_extents(mCr, text.c_str(), &extents);
        SetColour(colour);
        cairo_move_to(mCr, x - extents.x_advance * 0.5 * align, y);
        cairo_show_text(mCr, text.c_str());
    }

    // Shortened with "..." to at most width.
    std::string Fitted(const std::string& text, double size, double width)
    {
        cairo_set_font_size(mCr, size);
        std::string fitted = text;
        cairo_text_extents_t extents;
        cairo_text_extents(mCr, fitted.c_str(), &extents);
        while (extents.x_advance > width && fitted.size() > 1) {
            // Cut back to the start of a character.
            std::size_t cut = fitted.size() - (fitted.size() >= 4 && fitted.ends_with("...") ? 4 : 1);
            while (cut > 0 && (static_cast<unsigned char>(fitted[cut]) & 0xC0) == 0x80) {
                --cut;
            }
            fitted = fitted.substr(0, cut) + "...";
            cairo_text_extents(mCr, fitted.c_str(), &extents);
        }
        return fitted;
    }

    void Rectangle(double x, double y, double w, double h, const Colour& colour)
    {
        SetColour(colour);
        cairo_rectangle(mCr, x, y, w, h);
        cairo_fill(mCr);
    }

    void Line(double x0, double y0, double x1, double y1, const Colour& colour, double width = 1.0)
    {
        SetColour(colour);
        cairo_set_line_width(mCr, width);
        cairo_move_to(mCr, x0, y0);
        cairo_line_to(mCr, x1, y1);
        cairo_stroke(mCr);
    }

    cairo_t* Context() { return mCr; }

private:
    cairo_t* mCr;
};

double XOfPlay(std::size_t play, std::size_t plays)
{
    return plays <= 1 ? kLeft + 0.5 * kPlotWidth : kLeft + kPlotWidth * static_cast<double>(play) / (plays - 1.0);
}

// The play numbers under a panel, and the first and last day.
void PlayAxis(Painter& painter, double y, std::size_t plays, const std::string& first, const std::string& last,
              const char* caption)
{
    const std::size_t step = TickStep(plays);
    for (std::size_t n = 1; n <= plays; n += (n == 1 && step > 1 ? step - 1 : step)) {
        const double x = XOfPlay(n - 1, plays);
        painter.Line(x, y, x, y + 5, kText);
        painter.Text(x, y + 18, std::to_string(n), 11, 1);
    }
    painter.Text(kLeft, y + 36, first.substr(0, 10), 11, 0, false, {0.4, 0.4, 0.4});
    painter.Text(kLeft + kPlotWidth, y + 36, last.substr(0, 10), 11, 2, false, {0.4, 0.4, 0.4});
    painter.Text(kLeft + 0.5 * kPlotWidth, y + 36, caption, 12, 1);
}

// The songs of the results in the order they first appear, each with the
// places of its plays in the results.
struct SongLine {
    std::string mBook;
    std::string mTitle;
    std::vector<std::size_t> mPlays;
};

std::vector<SongLine> SongLines(const std::vector<BG_PracticeResult>& results)
{
    std::vector<SongLine> songs;
    std::map<std::pair<std::string, std::string>, std::size_t> index;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto [place, added] = index.try_emplace({results[i].mBook, results[i].mTitle}, songs.size());
        if (added) {
            songs.push_back({results[i].mBook, results[i].mTitle, {}});
        }
        songs[place->second].mPlays.push_back(i);
    }
    return songs;
}

// One panel of a value over the plays: a line for each song.
template <typename Value>
void LinePanel(Painter& painter, double top, double height, double lowest, double highest,
               std::initializer_list<double> grid, const char* caption, const char* unit,
               const std::vector<BG_PracticeResult>& results, const std::vector<SongLine>& songs, Value value)
{
    const auto yOf = [&](double v) {
        return top + height - height * (std::clamp(v, lowest, highest) - lowest) / (highest - lowest);
    };
    painter.Text(kLeft, top - 12, caption, 14, 0, true);
    for (const double g : grid) {
        painter.Line(kLeft, yOf(g), kLeft + kPlotWidth, yOf(g), kGrid, g == 100.0 ? 2.0 : 1.0);
        char label[16];
        std::snprintf(label, sizeof label, "%g%s", g, unit);
        painter.Text(kLeft - 8, yOf(g) + 4, label, 11, 2);
    }
    painter.Line(kLeft, top, kLeft, top + height, kText);
    painter.Line(kLeft, top + height, kLeft + kPlotWidth, top + height, kText);
    cairo_t* cr = painter.Context();
    const double dot = results.size() > 100 ? 1.8 : 3.0;
    for (std::size_t s = 0; s < songs.size(); ++s) {
        painter.SetColour(kLines[s % std::size(kLines)]);
        cairo_set_line_width(cr, 1.6);
        bool first = true;
        for (const std::size_t play : songs[s].mPlays) {
            const double x = XOfPlay(play, results.size());
            const double y = yOf(value(results[play]));
            first ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_stroke(cr);
        for (const std::size_t play : songs[s].mPlays) {
            cairo_arc(cr, XOfPlay(play, results.size()), yOf(value(results[play])), dot, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
}

void SongLegend(Painter& painter, double top, const std::vector<SongLine>& songs)
{
    const double x = kLeft + kPlotWidth + 25;
    double y = top;
    for (std::size_t s = 0; s < songs.size() && s < kMostLegendSongs; ++s) {
        painter.Rectangle(x, y - 10, 14, 10, kLines[s % std::size(kLines)]);
        painter.Text(x + 20, y, painter.Fitted(SongName(songs[s].mBook, songs[s].mTitle), 12, kRight - 50), 12);
        y += 20;
    }
    if (songs.size() > kMostLegendSongs) {
        painter.Text(x + 20, y, "and " + std::to_string(songs.size() - kMostLegendSongs) + " more", 12);
    }
}

// The cost of each bar (rows) in each play (columns); -1 where the play did
// not go through the bar.
std::vector<std::vector<double>> BarCosts(const std::vector<BG_MeasurePlay>& plays, u32 bars)
{
    std::vector<std::vector<double>> costs(bars, std::vector<double>(plays.size(), -1.0));
    for (std::size_t p = 0; p < plays.size(); ++p) {
        for (const BG_MeasureMistakes& measure : plays[p].mMeasures) {
            if (measure.mMeasure <= bars) {
                costs[measure.mMeasure - 1][p] = BG_CostOf(measure);
            }
        }
    }
    return costs;
}

double BarRowHeight(u32 bars)
{
    return std::clamp(360.0 / bars, 3.0, 20.0);
}

void BarPanel(Painter& painter, double top, const std::vector<BG_MeasurePlay>& plays, u32 bars)
{
    const double row = BarRowHeight(bars);
    const double column = kPlotWidth / static_cast<double>(plays.size());
    painter.Text(kLeft, top - 12, "Mistakes in each bar", 14, 0, true);
    const std::vector<std::vector<double>> costs = BarCosts(plays, bars);
    for (u32 bar = 0; bar < bars; ++bar) {
        for (std::size_t p = 0; p < plays.size(); ++p) {
            const double cost = costs[bar][p];
            // Touching cells, without seams between them.
            painter.Rectangle(kLeft + p * column, top + bar * row, column + 0.5, row + 0.5,
                              cost < 0.0 ? kNotPlayed : CostColour(cost));
        }
    }
    const u32 labelEvery = row >= 12.0 ? 1 : row >= 6.0 ? 2 : row >= 3.5 ? 5 : 10;
    for (u32 bar = 0; bar < bars; ++bar) {
        if (bar == 0 || (bar + 1) % labelEvery == 0) {
            painter.Text(kLeft - 8, top + (bar + 0.5) * row + 4, "bar " + std::to_string(bar + 1), 10, 2);
        }
    }
    // Under the rows: which columns are loop passes.
    const double strip = top + bars * row + 4;
    for (std::size_t p = 0; p < plays.size(); ++p) {
        painter.Rectangle(kLeft + p * column, strip, column + 0.5, 6, plays[p].mPass != 0 ? kLoopPass : kPlayThrough);
    }
    PlayAxis(painter, strip + 10, plays.size(), plays.front().mWhen, plays.back().mWhen,
             "plays and loop passes, oldest first");

    // The legend: the colours, and what a bar's cost is.
    const double x = kLeft + kPlotWidth + 25;
    double y = top + 4;
    const std::pair<const char*, Colour> keys[] = {
        {"no trouble", kClean},        {"cost 1", CostColour(1.0)},
        {"cost 3", CostColour(3.0)},   {"cost 6 or more", CostColour(kDarkestCost)},
        {"not played", kNotPlayed},    {"loop pass", kLoopPass},
        {"play through", kPlayThrough}};
    for (const auto& [name, colour] : keys) {
        painter.Rectangle(x, y, 14, 12, colour);
        painter.Text(x + 20, y + 10, name, 12);
        y += 20;
    }
    for (const char* line : {"a wrong key costs 2,", "a key let go early 1,", "a second of waiting 1"}) {
        y += 16;
        painter.Text(x, y, line, 11, 0, false, {0.4, 0.4, 0.4});
    }
}

// Cairo's and fontconfig's caches live to the end of the process; the tool
// draws one chart, so they are freed once its surface is gone, and leak
// checkers see a clean exit.
struct FontCachesReleased {
    ~FontCachesReleased()
    {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool BG_DrawResultsChart(const BG_ChartRecord& record, std::string& png)
{
    png.clear();
    const std::vector<BG_PracticeResult>& results = record.mResults;
    const std::vector<BG_MeasurePlay>& plays = record.mMeasurePlays;
    const bool oneSong = !record.mTitle.empty();
    u32 bars = 0;
    if (oneSong) {
        for (const BG_MeasurePlay& play : plays) {
            for (const BG_MeasureMistakes& measure : play.mMeasures) {
                bars = std::max(bars, std::min(measure.mMeasure, kMostBars));
            }
        }
    }
    if (results.empty() && bars == 0) {
        return false;
    }
    const double lines = results.empty() ? 0.0 : kAccuracyHeight + kPanelGap + kSpeedHeight + kAxisRoom;
    // Below the line panels the bars' panel leaves room for its caption.
    const double barGap = results.empty() ? 0.0 : 45.0;
    const double barRows = bars == 0 ? 0.0 : barGap + bars * BarRowHeight(bars) + 10 + kAxisRoom;
    const double height = std::max(kHeading + lines + barRows + 20, 420.0);

    const FontCachesReleased releasedLast;  // destroyed after the surface and the context
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth), static_cast<int>(std::ceil(height))),
        cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
    Painter painter(context.get());
    painter.Rectangle(0, 0, kWidth, height, {1.0, 1.0, 1.0});

    const std::string heading = oneSong ? "Progress of " + Shown(record.mTitle) : "Progress of every song played";
    painter.Text(kLeft, 36, painter.Fitted(heading, 22, kWidth - kLeft - 20), 22, 0, true);
    const std::size_t passes = static_cast<std::size_t>(
        std::count_if(plays.begin(), plays.end(), [](const BG_MeasurePlay& play) { return play.mPass != 0; }));
    std::string summary = std::to_string(results.size()) + (results.size() == 1 ? " play" : " plays") + " through";
    if (oneSong) {
        summary += ", " + std::to_string(passes) + (passes == 1 ? " loop pass" : " loop passes");
    }
    painter.Text(kLeft, 60, summary, 13, 0, false, {0.4, 0.4, 0.4});

    double top = kHeading + 30;
    if (!results.empty()) {
        const std::vector<SongLine> songs = SongLines(results);
        LinePanel(painter, top, kAccuracyHeight, 0.0, 100.0, {0, 25, 50, 75, 100}, "Accuracy (right of notes to play)",
                  "%", results, songs, [](const BG_PracticeResult& result) {
                      return result.mTotal == 0 ? 0.0 : 100.0 * result.mRight / result.mTotal;
                  });
        SongLegend(painter, top + 10, songs);
        top += kAccuracyHeight + kPanelGap;
        LinePanel(painter, top, kSpeedHeight, 40.0, 150.0, {40, 70, 100, 130, 150}, "Speed (of the song's tempo)", "%",
                  results, songs, [](const BG_PracticeResult& result) { return double(result.mSpeed); });
        PlayAxis(painter, top + kSpeedHeight, results.size(), results.front().mWhen, results.back().mWhen,
                 "plays through, oldest first");
        top += kSpeedHeight + kAxisRoom;
    }
    if (bars != 0) {
        BarPanel(painter, top + barGap, plays, bars);
    }
    cairo_surface_flush(surface.get());
    if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) {
        throw BG_Error(std::string("Error to draw the chart: ") + cairo_status_to_string(cairo_status(context.get())));
    }
    const cairo_status_t written = cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &png);
    if (written != CAIRO_STATUS_SUCCESS) {
        png.clear();
        throw BG_Error(std::string("Error to draw the chart: ") + cairo_status_to_string(written));
    }
    return true;
}
