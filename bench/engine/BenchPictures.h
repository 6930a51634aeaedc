// What the benchmarks make before they measure: a fresh folder under %TEMP%, photograph-like
// JPEGs and a tree of many small picture files.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace tapistro::bench {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start);

// The private memory of a process, in megabytes. Wine leaves PrivateUsage at 0 and counts
// the same private commit in PagefileUsage, which Windows also fills with it.
double PrivateMegabytes(void* process);
// The same for this process.
double OwnPrivateMegabytes();

// %TEMP%\<name>, emptied.
std::u16string FreshTempFolder(std::u16string_view name);

std::filesystem::path Fs(const std::u16string& path);

// A photograph-like JPEG, quality 90: smooth gradients with a little noise, each picture
// its own (`seed` shifts the gradients and the noise).
std::string EncodeJpeg(unsigned width, unsigned height, unsigned seed = 0);

// `folders` subfolders of `root` ("set001", ...), each with `perFolder` copies of one small
// real JPEG ("IMG_000001.jpg", ...): a big collection of pictures, made fast.
void MakePictureTree(const std::u16string& root, int folders, int perFolder);

// The same tree in %TEMP%\tapistro-bench-pictures-<folders>x<perFolder>, made once and kept:
// writing 100,000 files under Wine takes a minute, and removing them as long.
std::u16string KeptPictureTree(int folders, int perFolder);

}  // namespace tapistro::bench
