#pragma once
// What a source view remembers between show-line requests: the file it
// shows, its text with the colouring, and whether a load has failed. A view
// whose load failed once refuses every later request; asking for the file
// already shown only moves to the line.
//
// Loading is long work: LoadColoredSource() reads and colours a file without
// touching the session, so it can run on a worker behind a progress dialog;
// Accept() then takes the result on the view's thread.

#include "source/CUnicodeFile.h"
#include "source/SourceColorizer.h"
#include "source/SourceText.h"

#include <memory>
#include <optional>
#include <string>

namespace lumo {

class INotifier;

// A source text with its colouring, as one piece (the colourizer reads the text).
struct ColoredSource {
    std::string fileName;
    SourceText text;
    std::unique_ptr<SourceColorizer> colorizer;
};

struct SourceLoadOutcome {
    std::string fileName;
    SourceLoadResult result = SourceLoadResult::OpenFailed;
    FileError error;
    std::unique_ptr<ColoredSource> source;  // when loaded
    // The colouring was cancelled: the text is shown plain.
    bool colorCancelled = false;
};

// Reads the file and colours it with the input and scheme. Progress covers
// both steps (the colouring reports "ChangeTextColor: title(line/count)").
SourceLoadOutcome LoadColoredSource(const std::string& fileName, SourceColorInput input, const CSyntaxEdit& scheme,
                                    IProgress* progress = nullptr, const std::string& title = {});

class SourceViewSession {
public:
    // A request for another file than the shown one (case ignored) loads it first.
    bool NeedsLoad(const std::string& fileName) const;
    // Set by the first failed load, for the view's life.
    bool Refuses() const { return m_loadFailed; }
    const ColoredSource* Shown() const { return m_shown.get(); }
    ColoredSource* Shown() { return m_shown.get(); }

    // Takes a load's outcome. A failed load tells "File open error!" and the
    // view keeps its old text but refuses from now on; a cancelled load
    // changes nothing. A directive table found out of step with the text is
    // told with text 20536; its line is answered so the caller can drop the
    // source's table.
    std::optional<int64_t> Accept(SourceLoadOutcome outcome, INotifier* notifier);

    // Colours the shown text again (the settings changed); nothing happens
    // when nothing is shown. Answers the out-of-step directive's line as Accept().
    std::optional<int64_t> Recolor(SourceColorInput input, const CSyntaxEdit& scheme, INotifier* notifier,
                                   IProgress* progress = nullptr, const std::string& title = {});

private:
    std::optional<int64_t> TellDirectiveWarning(INotifier* notifier) const;

    std::string m_fileName;  // the file last asked for
    bool m_loadFailed = false;
    std::unique_ptr<ColoredSource> m_shown;
};

}  // namespace lumo
