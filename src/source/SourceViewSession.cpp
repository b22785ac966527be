/*
 * Loads and colours source files for a view and keeps what the view shows. LoadColoredSource reads
 * and colours into a fresh ColoredSource without touching any session. It splits one progress into
 * a reading half and a colouring half through PartProgress. SourceViewSession::Accept then takes
 * the outcome, replacing the shown source only on success and remembering a failed load. Recolor
 * builds a new colourizer over the text already shown. Both Accept and Recolor end in
 * TellDirectiveWarning.
 */
#include "source/SourceViewSession.h"

#include "platform/INotifier.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "project/ProjectPaths.h"

namespace lumo {

namespace {

// Reports a part of the whole: percentages of a step map to [from, to].
class PartProgress : public IProgress {
public:
    PartProgress(IProgress* whole, int from, int to) : m_whole(whole), m_from(from), m_to(to) {}
    void SetTitle(const std::string& title) override { m_whole->SetTitle(title); }
    void SetText(const std::string& text) override { m_whole->SetText(text); }
    // Maps a step's percentage into [from, to]. In the reading half, 40 gives 0 + 50 * 40 / 100 =
    // 20; in the colouring half, 40 gives 70. A cancel answered by the whole passes straight back.
    bool Report(int percent) override { return m_whole->Report(m_from + (m_to - m_from) * percent / 100); }

private:
    IProgress* m_whole;
    int m_from;
    int m_to;
};

}  // namespace

SourceLoadOutcome LoadColoredSource(const std::string& fileName, SourceColorInput input, const CSyntaxEdit& scheme,
                                    IProgress* progress, const std::string& title)
{
    SourceLoadOutcome outcome;
    outcome.fileName = fileName;
    // The source lives on the heap, so moving the outcome or the pointer into m_shown never moves
    // the text the colourizer was built over.
    auto source = std::make_unique<ColoredSource>();
    source->fileName = fileName;
    std::optional<PartProgress> reading;
    if (progress != nullptr)
        reading.emplace(progress, 0, 50);
    outcome.result = LoadSourceText(fileName, source->text, reading ? &*reading : nullptr, &outcome.error);
    // On an open failure or a cancel, the partly built source is dropped. The outcome then carries
    // only the result, the file name and the error.
    if (outcome.result != SourceLoadResult::Loaded)
        return outcome;
    source->colorizer = std::make_unique<SourceColorizer>(source->text, scheme, std::move(input));
    std::optional<PartProgress> coloring;
    if (progress != nullptr)
        coloring.emplace(progress, 50, 100);
    // A cancelled colouring does not fail the load: the source is still returned.
    outcome.colorCancelled =
        source->colorizer->Prepare(coloring ? &*coloring : nullptr, title) == SourceColorizer::PassResult::Cancelled;
    outcome.source = std::move(source);
    return outcome;
}

bool SourceViewSession::NeedsLoad(const std::string& fileName) const
{
    // m_fileName is set by failed loads too, so asking again for a file that failed to open
    // answers false.
    return !SamePathIgnoringCase(fileName, m_fileName);
}

std::optional<int64_t> SourceViewSession::Accept(SourceLoadOutcome outcome, INotifier* notifier)
{
    switch (outcome.result) {
    case SourceLoadResult::Cancelled:
        // A cancelled load changes nothing, not even the remembered file name.
        return std::nullopt;
    case SourceLoadResult::OpenFailed:
        // The old source stays shown; only the name and the refusal flag change.
        m_fileName = outcome.fileName;
        m_loadFailed = true;
        if (notifier != nullptr)
            notifier->Message(kFileOpenErrorText);
        return std::nullopt;
    case SourceLoadResult::Loaded:
        break;
    }
    m_fileName = outcome.fileName;
    // The previously shown source, with its colourizer, is destroyed here.
    m_shown = std::move(outcome.source);
    return TellDirectiveWarning(notifier);
}

std::optional<int64_t> SourceViewSession::Recolor(SourceColorInput input, const CSyntaxEdit& scheme,
                                                  INotifier* notifier, IProgress* progress, const std::string& title)
{
    if (!m_shown)
        return std::nullopt;
    // The new colourizer is built over the same SourceText, whose address has not changed.
    m_shown->colorizer = std::make_unique<SourceColorizer>(m_shown->text, scheme, std::move(input));
    m_shown->colorizer->Prepare(progress, title);
    return TellDirectiveWarning(notifier);
}

std::optional<int64_t> SourceViewSession::TellDirectiveWarning(INotifier* notifier) const
{
    // This needs m_shown to be set. Accept calls it only after taking a loaded source, and Recolor
    // only after checking m_shown.
    const std::optional<int64_t> line = m_shown->colorizer->DirectiveWarningLine();
    if (line && notifier != nullptr)
        notifier->Message(ResText(kTextDirectiveWarning));
    return line;
}

}  // namespace lumo
