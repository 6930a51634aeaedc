// Prints how long the settings document takes for what every settings read and write does,
// with a settings.ini of a line per picture, and the memory the document holds:
//   ini_document_bench [pictures]   (default 100000)
// Run by hand, never by CI: cmake --preset release && cmake --build --preset release, then
// build/release/bin/ini_document_bench (or the windows-bench preset's .exe under Wine).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "storage/IniDocument.h"
#include "storage/TextLines.h"

namespace tapistro::bench {
namespace {

constexpr int kRuns = 9;

// A file as the program writes it: [Main] first, then one line of about 80 characters per picture.
std::vector<std::u16string> SettingsLines(int pictures)
{
    std::vector<std::u16string> lines = {u"[Main]", u"LastID=" + std::u16string(u"0"), u"Interval=30", u"Position=2",
                                         u"[Files]"};
    char line[128];
    for (int id = 1; id <= pictures; ++id) {
        std::snprintf(line, sizeof line,
                      "%d=C:\\Users\\Someone\\Pictures\\Holidays 2024\\Camera roll\\Day 03\\IMG_%06d.jpg", id, id);
        lines.emplace_back(line, line + std::char_traits<char>::length(line));
    }
    return lines;
}

// The median of the runs, in milliseconds.
double Milliseconds(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

// The heap of one string per line, as the lines were once held: the strings' own bytes
// beyond the short-string buffer, without the allocator's overhead.
std::size_t LinesAsStringsBytes(const std::vector<std::u16string>& lines)
{
    std::size_t bytes = lines.capacity() * sizeof(std::u16string);
    const std::size_t inPlace = std::u16string().capacity();
    for (const std::u16string& line : lines)
        if (line.capacity() > inPlace) bytes += (line.capacity() + 1) * sizeof(char16_t);
    return bytes;
}

}  // namespace
}  // namespace tapistro::bench

int main(int argc, char** argv)
{
    using namespace tapistro;
    using namespace tapistro::bench;
    const int pictures = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string bytes = EncodeUtf16LeLines(SettingsLines(pictures));
    std::printf("settings.ini of %d pictures: %.1f MB\n", pictures, bytes.size() / 1e6);

    TIniDocument document;
    std::printf("FromBytes: %.1f ms\n", Milliseconds([&] { document = TIniDocument::FromBytes(bytes); }));
    std::printf("ToBytes: %.1f ms\n", Milliseconds([&] { (void)document.ToBytes(); }));
    std::printf("Value of a [Main] key: %.1f us\n",
                1000 * Milliseconds([&] { (void)document.Value(u"Main", u"Position"); }));
    int lastID = 0;
    std::printf(
        "SetValue of a [Main] key: %.1f us\n",
        1000 * Milliseconds([&] { document.SetValue(u"Main", u"LastID", std::u16string(1 + lastID++ % 3, u'9')); }));
    std::printf("Pairs of [Files]: %.1f ms\n", Milliseconds([&] { (void)document.Pairs(u"Files"); }));
    std::size_t seen = 0;
    std::printf("ForEachPair of [Files]: %.1f ms\n",
                Milliseconds([&] { document.ForEachPair(u"Files", [&](auto, auto) { ++seen; }); }));
    std::printf("document holds %.1f MB; the same lines as one string each: %.1f MB\n", document.HeldBytes() / 1e6,
                LinesAsStringsBytes(DecodeTextLines(bytes)) / 1e6);
    return seen > 0 ? 0 : 1;
}
