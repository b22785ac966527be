// Colouring a source file for a source view: a generated C file (functions
// with comments, literals, directives and test point calls; a step every
// few lines, an inactive region per function) read, walked once and
// coloured line by line.
//
//   bm_source_color write FILE LINES     writes the generated C file
//   bm_source_color phase PHASE FILE     one measured phase; prints
//                                        "seconds=S bytes=B lines=N runs=R maxrss_kb=K"
//                                        (window: "median_us=M p99_us=P maxrss_kb=K")
//   PHASE: load     reading and decoding the file into a source text
//          prepare  the one pass that keeps the colouring's checkpoints
//          color    prepare, then the runs of every line
//          sets     the same with a whole-word and a substring keyword set
//          window   10,000 views of 60 lines at random places, after prepare
//
// Times and bytes count the file's bytes; loading is not part of the other
// phases' seconds, but its memory is part of their peak.

#include "source/CSyntaxEdit.h"
#include "source/SourceColorizer.h"
#include "source/SourceText.h"
#include "support/ScaleBench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using lumo::bench::Clock;
using lumo::bench::Seconds;

// One generated function: its lines, where its steps are (1-based within
// the block) and how many conditional directives it has.
constexpr const char* kBlock[] = {
    "/* ------------------------------------------------------------------",
    " * Motor control unit %d: speed table update, generated for the benchmark.",
    " * ------------------------------------------------------------------ */",
    "#include \"motor_%d.h\"",
    "#if defined(MOTOR_TRACE_%d)",
    "static const char *trace_%d = \"motor %d: trace \\\"on\\\" \\\\\";",
    "#endif",
    "",
    "static int motor_update_%d(struct motor *m, int speed, unsigned flags)",
    "{",
    "    int result = 0; // accumulated state of the update",
    "    __MxTestPointFuncCall(%d);",
    "    if (m == NULL || speed < 0) {",
    "        return -1;",
    "    }",
    "    for (int i = 0; i < MOTOR_STEPS; ++i) {",
    "        result += m->table[i] * speed / 16; /* scaled to the table */",
    "        const char separator = '\\t';",
    "    }",
    "    switch (m->mode) {",
    "    case 1: result = process_mode(m, \"fast\", 'f'); break;",
    "    default: result = 0; break;",
    "    }",
    "    return result;",
    "}",
    "",
};
constexpr int kBlockLines = static_cast<int>(std::size(kBlock));
constexpr int kStepLines[] = {12, 13, 14, 17, 24};

std::string BlockLine(int line, int block)
{
    char text[256];
    std::snprintf(text, sizeof text, kBlock[line], block, block, block);
    return text;
}

int WriteFile(const std::string& path, long lines)
{
    std::ofstream out(path, std::ios::binary);
    for (long line = 0; line < lines; ++line)
        out << BlockLine(static_cast<int>(line % kBlockLines), static_cast<int>(line / kBlockLines)) << "\r\n";
    return out ? 0 : 1;
}

// The steps and directive table the generated file would have in a project.
lumo::SourceColorInput InputFor(int64_t lines)
{
    lumo::SourceColorInput input;
    input.languageKind = lumo::kLanguageC;
    input.inactiveCodeSwitch = true;
    input.projectAnalysed = true;
    for (int64_t block = 0; block * kBlockLines < lines; ++block) {
        input.directives.push_back(block % 2 == 0);  // "#if": every other trace is inactive
        input.directives.push_back(false);           // "#endif"
        for (int stepLine : kStepLines) {
            lumo::CStepColorAttr attr;
            attr.line = static_cast<int32_t>(block * kBlockLines + stepLine);
            attr.checked = true;
            attr.executed = stepLine % 2 == 0;
            attr.functionCall = stepLine == 12;
            input.steps.push_back(attr);
        }
    }
    return input;
}

void AddKeywordSets(lumo::SyntaxColorSettings& settings)
{
    settings.sets[0].text = "motor\r\nspeed\r\nresult\r\nMOTOR_STEPS";
    settings.sets[0].wholeWord = true;
    settings.sets[1].text = "table\r\n->";
    settings.sets[1].wholeWord = false;
    for (lumo::UserKeywordSet& set : settings.sets)
        set.BuildKeywordList();
}

int Phase(const std::string& phase, const std::string& path)
{
    const auto loadStart = Clock::now();
    lumo::SourceText text;
    if (lumo::LoadSourceText(path, text) != lumo::SourceLoadResult::Loaded) {
        std::fprintf(stderr, "bm_source_color: %s cannot be read\n", path.c_str());
        return 2;
    }
    const double loadSeconds = Seconds(loadStart);
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const long long bytes = static_cast<long long>(file.tellg());
    const int64_t lines = text.LineCount();

    lumo::SyntaxColorSettings settings;
    if (phase == "sets")
        AddKeywordSets(settings);
    lumo::CSyntaxEdit scheme(settings);
    lumo::SourceColorizer colorizer(text, scheme, InputFor(lines));
    long long runs = 0;
    const auto start = Clock::now();
    if (phase == "load") {
        std::printf("seconds=%.6f bytes=%lld lines=%lld runs=0 maxrss_kb=%ld\n", loadSeconds, bytes,
                    static_cast<long long>(lines), lumo::bench::PeakResidentKb());
        return 0;
    }
    colorizer.Prepare();
    if (phase == "window") {
        std::mt19937_64 random(1);
        std::vector<double> micros;
        for (int i = 0; i < 10000; ++i) {
            const int64_t first = static_cast<int64_t>(random() % static_cast<uint64_t>(lines));
            const auto windowStart = Clock::now();
            colorizer.ColorLines(first, 60, [&](int64_t, const lumo::ColorRuns& r) { runs += r.size(); });
            micros.push_back(Seconds(windowStart) * 1e6);
        }
        std::sort(micros.begin(), micros.end());
        std::printf("median_us=%.1f p99_us=%.1f runs=%lld maxrss_kb=%ld\n", micros[micros.size() / 2],
                    micros[micros.size() * 99 / 100], runs, lumo::bench::PeakResidentKb());
        return 0;
    }
    if (phase == "color" || phase == "sets")
        colorizer.ColorLines(0, lines, [&](int64_t, const lumo::ColorRuns& r) { runs += r.size(); });
    else if (phase != "prepare") {
        std::fprintf(stderr, "bm_source_color: unknown phase %s\n", phase.c_str());
        return 2;
    }
    const double seconds = Seconds(start);
    std::printf("seconds=%.6f bytes=%lld lines=%lld runs=%lld maxrss_kb=%ld\n", seconds, bytes,
                static_cast<long long>(lines), runs, lumo::bench::PeakResidentKb());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "write")
        return WriteFile(args[1], std::atol(args[2].c_str()));
    if (args.size() == 3 && args[0] == "phase")
        return Phase(args[1], args[2]);
    std::fprintf(stderr, "usage: bm_source_color write FILE LINES | phase PHASE FILE\n");
    return 2;
}
