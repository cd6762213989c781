// What walking a path part by part costs a read: the settings file's read as the program does it
// (its folder walked from the root, every part opened on its own and looked at, then the file
// opened in the folder reached) against a plain open, read and close of the same path, measured in
// the same run. The file lies six folders deep, about as deep as a settings file in a home folder;
// one case reaches it through a link, as a dotfiles folder does.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "files/file_bytes.h"

namespace {

struct Tree {
    std::string top;
    std::string file;
    std::string linked;
    Tree() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/voxa-reach-XXXXXX";
        top = ::mkdtemp(pattern.data());
        const std::string folder = top + "/home/user/.config/voxa218k/dotfiles";
        std::filesystem::create_directories(folder);
        file = folder + "/voxa218k.ini";
        std::ofstream(file) << std::string(2000, 'x');
        linked = top + "/home/user/.config/voxa218k/voxa218k.ini";
        std::filesystem::create_symlink("dotfiles/voxa218k.ini", linked);
    }
    ~Tree() {
        std::error_code error;
        std::filesystem::remove_all(top, error);
    }
};

Tree& Files() {
    static Tree tree;
    return tree;
}

void BM_Baseline_PlainOpenRead(benchmark::State& state) {
    std::vector<char> bytes(4096);
    for (auto _ : state) {
        const int fd = ::open(Files().file.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = ::read(fd, bytes.data(), bytes.size());
        ::close(fd);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_Baseline_PlainOpenRead);

// Reads the tree's file by the path that member names: the file's own, or the one through a link.
void BM_ReadThroughTheWalk(benchmark::State& state, std::string Tree::*path) {
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        if (!ReadWholeFile(Files().*path, bytes, MaxSettingsFileSize)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK_CAPTURE(BM_ReadThroughTheWalk, file, &Tree::file);
BENCHMARK_CAPTURE(BM_ReadThroughTheWalk, link, &Tree::linked);

}  // namespace

int main(int argc, char** argv) { return core_bench::RunWithBaselineRatios(argc, argv, "a plain open, read and close"); }
