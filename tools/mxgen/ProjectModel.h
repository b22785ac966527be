#pragma once
// A plain description of a project as the host stores it: what the project
// file and environment file writers lay out, field by field. Defaults are
// the values a new object of the host holds. Independent of the core model.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mxgen {

// A step named by (source key, step number).
struct GenStepRef {
    uint32_t key = 0;
    uint16_t number = 0;
};

// A function named by (source key, index in its source's list).
struct GenFunctionRef {
    uint32_t key = 0;
    int32_t index = -1;
};

struct GenStepSetting {
    int64_t lower = -1;
    int64_t upper = -1;
    int64_t stored = -1;
    int64_t excluded = -1;
    int32_t option = 0;
};

struct GenDecision {
    int32_t type = 2;
    bool reachedWithFlag1 = false;
    bool reachedWithoutFlag1 = false;
    std::string text;
    std::vector<uint32_t> masks;
    std::vector<uint8_t> vectorFlags;
    std::vector<std::string> conditionTexts;
    struct Pair {
        std::vector<uint32_t> words;
        std::vector<uint8_t> flags;
    };
    std::vector<Pair> pairs;
    std::vector<int32_t> branchValues;
    struct Route {
        int32_t kind = 1;
        std::vector<int32_t> indexes;
    };
    std::vector<Route> routes;
};

struct GenVarHistory {
    bool flag = false;
    int64_t first = 0;
    int64_t second = 0;
};

struct GenStep {
    uint16_t flagWord = 0x0020;
    uint16_t number = 0;
    // Common part.
    int32_t storedValue1 = -1;
    int32_t lineOffset = 0;
    std::vector<std::string> texts{"", "", ""};
    int32_t passKind = 0;
    bool stateFlag2 = false;
    int32_t storedValue8 = 0;
    int32_t displayNumber = -1;
    int32_t checkState = 1;
    std::array<int32_t, 5> storedValues3to7{1, 1, 1, 1, 1};
    int32_t storedValue9 = 0;
    int32_t testPointValue = -1;
    int32_t storedValue11 = 0;
    int32_t preExitMark = 0;
    int32_t storedValue12 = 0;
    std::string label;
    int32_t storedValue2 = -1;
    int32_t storedValue13 = 0;
    int32_t storedValue10 = 0;
    int32_t storedValue14 = 0;
    int32_t storedValue15 = -1;
    // Full steps.
    bool activeFlag = true;
    GenStepSetting setting;
    std::string extraText1;
    std::string extraText2;
    std::string calleeName;
    int32_t calleeNumber1 = 0;
    int32_t calleeNumber2 = 0;
    std::vector<int32_t> linkedNumbers;
    bool extraFlag = false;
    GenDecision decision;
    // Dump steps and their refinements.
    std::string dumpName;
    int32_t dumpSize = 4;
    int32_t dumpOption = 0;
    std::string dumpComment;
    std::string variableName;
    int32_t variableFlags = 0;
    std::string expectedValues;  // from 134
    int32_t oldValueCount = 0;   // before 134: one range from a count and two ends
    int64_t oldLo = 0;
    int64_t oldHi = 0;
    int64_t limit1 = -1;
    int64_t limit2 = -1;
    std::vector<GenVarHistory> history;  // before 134 exactly one entry is written
    int32_t displayFormat = -1;
    int32_t displayOption1 = -1;
    int32_t displayOption2 = 3;
    std::vector<uint64_t> array1;
    std::vector<uint64_t> array2;
    bool linear = false;
    int64_t offset = 0;
    int64_t factor = 0;
    bool table = false;
    uint8_t valueByte = 0;
    bool writeOption = false;
    std::vector<uint64_t> values;
    std::vector<std::string> textTable;
    int32_t writeMode = 1;
    std::array<std::string, 3> kernelItems;
    // The per-profile record of a full step (step attributes).
    struct Partner {
        GenStepRef step;
        GenStepSetting setting;
    };
    std::vector<Partner> execTimePartners;
    std::vector<Partner> execCountPartners;
    std::vector<std::array<int64_t, 4>> execTimeRecords;
    std::array<std::vector<int64_t>, 6> valueLists;
    std::vector<GenStepRef> thirdSteps;
    int32_t stepWord = 0;
    bool stepOption = false;
    std::vector<int32_t> stepWords;
    std::optional<GenStepRef> linkedStep;
    std::vector<std::optional<GenStepRef>> branchTargets;  // one per branch value
};

struct GenFunction {
    std::string name;
    std::string qualifiedName;
    bool storedSwitch = true;  // as stored (inverted before 176)
    int32_t firstLine = 1;
    int32_t checkState = 1;
    bool option = false;
    uint32_t key = 0;
    int32_t wordA = 0;
    int32_t kind = 0;
    GenStepSetting setting;
    int32_t wordB = 0;
    std::vector<GenStep> steps;
    int32_t wordC = -1;
    int32_t classIndex = -1;
    std::string signature;
    int32_t wordD = -1;
    std::vector<int32_t> calleeKeys;
    std::vector<int32_t> statementKinds;
    bool option2 = true;
    int32_t wordE = -1;
    std::array<int32_t, 39> figures{};
    int32_t wordF = 0;
    std::vector<std::optional<GenStepRef>> branchPairs1;
    std::vector<std::optional<GenStepRef>> branchPairs2;
    // Function relation record.
    GenFunctionRef parent{0, -1};
    std::vector<GenFunctionRef> callees;
    std::vector<std::string> textList;
    std::array<std::vector<GenStepRef>, 4> roleSteps;  // entry, exit, third, fourth
    // Profile row 14.
    std::vector<GenFunctionRef> callList;
};

struct GenSection {
    std::string name;
    GenStepRef start;
    GenStepRef end;
    int32_t value = 0;
};

struct GenProfile {
    std::string tag = "MX70";
    // Functions per source key, in file order.
    std::vector<std::pair<uint32_t, std::vector<GenFunction>>> functions;
    int32_t profileWord = 0;
    std::vector<std::string> textList;
    std::string text;
    bool switch1 = false;
    bool switch2 = false;
    int32_t processWord = 0;
    bool switch3 = false;
    std::array<int32_t, 2> encodingWords{};
    std::vector<int32_t> sourceNumbers;
    std::vector<uint32_t> values;
    std::vector<std::pair<int32_t, std::string>> moduleIds;
    std::vector<int32_t> moduleIdOrder;
    int32_t mode = 1;
    int32_t legacyCount = 0;
    int32_t layoutCode = 1;
    std::array<int32_t, 4> encoding{};
    bool option = false;
    int32_t number1 = 0;
    int32_t number2 = 0;
    int32_t kind = 3;
    int32_t number3 = 0;
    bool option2 = false;
    int32_t setting = 2;
    // Step attributes.
    std::vector<GenStepRef> selectedSteps;
    std::vector<GenSection> sections;
};

struct GenEncoding {
    std::array<int32_t, 4> codes{};
};

struct GenSource {
    std::string path;  // as stored (relative to the source root, or with a drive)
    std::string displayPath;
    std::string secondPath;
    uint32_t key = 0;
    int32_t checkState = 1;
    std::array<std::string, 4> texts;
    int64_t fileSize = 0;
    int64_t fileTime = 0;
    int32_t secondFilePresent = 0;
    int64_t secondFileTime = 0;
    std::vector<GenFunctionRef> functions;
    int32_t firstCode = 0;   // before 190
    int32_t secondCode = 0;  // before 190
    int32_t firstFixedWord = 0;
    int32_t secondFixedWord = 0;
    int32_t inProfileWord = 1;
    int32_t keySetWord = 0;
    int64_t sourceTime = 0;
    std::array<int32_t, 4> sourceWords{};
    std::vector<bool> inactiveDirectives;
    int32_t sourceWord = 1;
    GenEncoding detected;
    GenEncoding fixed;
};

struct GenModule {
    std::string name;
    std::string path;
    int32_t word = 0;
    int32_t checkState = 1;
    std::string text1;
    int32_t number = 0;
    std::string text2;
    std::vector<GenFunctionRef> functions;
    std::vector<GenModule> subModules;
    std::vector<GenFunctionRef> entryFunctions;
    std::vector<GenFunctionRef> exitFunctions;
    std::vector<GenStepRef> entrySteps;
    std::vector<GenStepRef> exitSteps;
};

struct GenCallChain {
    int32_t sourceNumber = 0;
    int32_t functionIndex = -1;
    std::vector<GenCallChain> children;
};

struct GenDynamicModule {
    int32_t version = 153;
    std::string name;
    int32_t word = 0;
    GenCallChain chain;
};

struct GenClass {
    std::string name;
    int32_t id = 0;
    std::vector<int32_t> bases;
    std::vector<int32_t> derived;
};

struct GenReport {
    std::string path;  // as stored in the environment file (relative to the environment folder)
    int64_t firstTime = 0;
    int64_t secondTime = 0;
    std::string comment;
};

struct GenEnvironment {
    std::string name;
    std::string folder;  // as stored in the environment list (relative to the project folder from 197)
    std::vector<GenSource> sources;
    std::vector<GenProfile> profiles;  // in file order: the last becomes the first profile
    GenModule root;
    std::vector<GenModule> modules;
    std::vector<GenReport> reports;
    bool environmentSwitch = true;
    std::vector<GenDynamicModule> dynamicModules;
    bool optionA = false;
    bool optionB = false;
    std::vector<uint8_t> filterManagerRecord;  // empty: a cleared manager
    std::vector<GenClass> classes;
    int32_t projectWord = 0;  // written by the environment file
};

struct GenEvent {
    int32_t version = 102;
    std::string name;
    int32_t word = 0;
    std::vector<std::string> members;
    uint32_t colour = 0xFFFFFF;
    bool option = false;
};

struct GenProject {
    int32_t version = 229;
    std::string kindTag = "MX70";
    int32_t kindTagWord = 0;
    std::string textA;
    std::string textB;
    std::string textC;
    std::array<std::string, 4> fourTexts{".", "", "", ""};
    int32_t projectWord = 0;
    std::vector<std::string> textList;
    std::string textD;
    int32_t targetKind = 0;
    std::string firstPath;
    std::string secondPath;
    uint32_t sourceKeyBase = 0x80000010;
    std::vector<GenEnvironment> bodyEnvironments;  // in file order (the last becomes the first)
    int32_t currentEnvironment = -1;
    std::string defaultFolder;
    std::vector<std::pair<std::string, std::string>> environmentList;  // name, folder as stored
    int32_t eventRecordVersion = 102;
    std::vector<GenEvent> events;
    int32_t eventDisplayWord = 60;
    std::string fourthPath;
    std::vector<std::string> secondTextList;
    std::array<int32_t, 2> twoWords{};
    int32_t projectSwitch = 1;
    std::string thirdPath;
    int32_t projectNumber = 0;
    int32_t layoutCode = 1;  // versions 186 and 187
};

}  // namespace mxgen
