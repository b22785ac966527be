/*
 * Runs the loading pass over a report's data files. Run walks the files from the last unfinished
 * one, and RunFile streams each file from its saved position in read-ahead blocks, handing slices
 * of kBatchRecords records to ProcessBatch. ProcessBatch decides each record through Decide (with
 * its performance, event and other branches) or through the DecideFast path for ordinary records.
 * It then lets the view filter test the candidates and appends the kept record numbers to the
 * report's rows. Positions, counts, the context number, the selected binder and the sequence
 * survive between runs, so a later Run resumes where the last one stopped and reads only records
 * added since.
 */
#include "report/ReportLoader.h"

#include "report/CEventReportData.h"
#include "report/CMXReportData.h"
#include "report/CVarReportData.h"
#include "report/DataFile.h"
#include "report/DataFileHeaderLayout.h"
#include "report/IContextTimeline.h"
#include "report/ReadAheadBlocks.h"
#include "platform/Exceptions.h"
#include "platform/INotifier.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"

#include <algorithm>

namespace lumo {
namespace {

constexpr int kTextFileUnreadable = 20180;
constexpr int kTextLoaderTitle = 21241;
constexpr int kTextLoaderMessage = 21240;
// Upper bound on the records between two progress reports, so that a large file still reports
// often.
constexpr uint64_t kMaxProgressStep = 30000;
// Unforced row notifications come at most this often; the forced ones at stop, failure and end
// ignore it.
constexpr auto kNotificationInterval = std::chrono::milliseconds(200);

}  // namespace

ReportLoader::ReportLoader(CMXReportData& data) : m_data(data)
{
    // Starts from a clean state, so the first Run reads every file from record 0.
    Reset();
}

void ReportLoader::Reset()
{
    m_positions.clear();
    m_counts.clear();
    m_firstFile = 0;
    // No event has been seen yet, so the context number counts as unknown until DecideEvent sets
    // it.
    m_contextNumber = -1;
    m_contextKnown = false;
    m_selectedBinder = nullptr;
    // -1 marks a core with no known context name; PassesContextChecks treats negative names as
    // unknown.
    m_contextNames.fill(-1);
    m_sequence = 0;
    // Publishes the cleared count to the report data, where Run keeps updating it as records pass.
    m_data.m_sequence.store(0);
}

int ReportLoader::Run(IProgress* progress)
{
    if (progress) {
        progress->SetTitle(ResText(kTextLoaderTitle));
        progress->SetText(ResText(kTextLoaderMessage));
    }
    std::vector<DataFileEntry> files = m_data.FileEntries();
    // resize keeps the entries of earlier runs and gives new files position and count 0, which is
    // what lets a run resume.
    m_positions.resize(files.size(), 0);
    m_counts.resize(files.size(), 0);

    m_field = m_data.Field();
    m_decoder.Reset(m_data.Project(), &m_data.Header());
    // The pass settings are rebuilt on every run from the report's current filter and options.
    m_pass = PassState{};
    m_pass.filter = m_data.m_filter.get();
    m_pass.formatType = m_field.FormatType();
    // In format 1, context numbers are ignored until the project has been analysed.
    m_pass.skipContextNumbers = m_pass.formatType == 1 && !m_data.m_projectAnalysed;
    m_pass.periodOverride = m_data.PerformancePeriodOverride();
    m_pass.performanceScale = m_data.PerformanceScale();
    m_pass.feedBinders = !m_data.m_binders.empty();
    if (m_pass.filter) {
        m_pass.switches = m_pass.filter->Switches();
        // Dump records are excluded when either the filter or the report data asks for it.
        m_pass.switches.excludeDump = m_pass.switches.excludeDump || m_data.m_excludeDump;
        // Bindings are made when the filter needs them and also when context numbers are filtered,
        // since Candidate takes the context number from a record with a bound function.
        m_pass.bind = m_pass.filter->NeedsBinding() || m_pass.switches.contextNumbersOn;
        m_pass.filter->BeginPass({&m_field, m_data.StartTime(), m_pass.skipContextNumbers});
        // Item notes are gathered only when bindings are made for the filter itself, not for
        // context numbers alone.
        m_pass.itemNotes = m_pass.bind && m_pass.filter->NeedsBinding() && m_pass.filter->KeepsItemNotes();
    } else {
        m_pass.switches.excludeDump = m_data.m_excludeDump;
    }
    m_pass.trackContext = m_pass.switches.contextNumbersOn;
    m_pass.contextArrays = m_pass.switches.contextNumbersOn || m_pass.switches.contextNamesOn;
    // The fast path is open only without a timeline, because Decide must advance the timeline
    // record by record; PrepareSpecialTest may still close it.
    m_pass.fastOrdinary = m_data.m_timeline == nullptr;
    // When none of these holds, ProcessBatch only counts records and appends no rows.
    m_pass.perRecordWork = m_pass.filter || m_pass.feedBinders || m_data.m_eventReport || m_data.m_timeline ||
                           m_data.m_notifications.performance || m_data.m_notifications.performanceRecord;
    // Must follow the settings above, since it reads feedBinders and may clear fastOrdinary.
    PrepareSpecialTest();
    m_outcomes.resize(kBatchRecords);
    m_candidates.resize(kBatchRecords);
    m_passed.resize(kBatchRecords);
    m_sources.resize(kBatchRecords);
    m_functions.resize(kBatchRecords);
    m_steps.resize(kBatchRecords);
    m_contextNumbers.resize(kBatchRecords);
    m_contextNameIndexes.resize(kBatchRecords);
    m_itemNotes.resize(kBatchRecords);
    m_tags.resize(kBatchRecords);
    // Only a run that starts at the first record rewinds the timeline; a resumed run continues
    // from where the timeline stands.
    if (m_sequence == 0 && m_data.m_timeline)
        m_data.m_timeline->Rewind();
    m_lastNotification = std::chrono::steady_clock::now();

    for (size_t f = m_firstFile; f < files.size(); ++f) {
        const DataFileEntry& entry = files[f];
        // A file is skipped only when it is fully read and its record count has not changed; a
        // file that grew is read on from its saved position.
        if (m_positions[f] >= entry.recordCount && m_counts[f] == entry.recordCount)
            continue;  // nothing new in this file
        int result = 1;
        if (!RunFile(f, entry.path, entry.recordCount, entry.first.Value(), files.size(), progress, result))
            return result;
        // Remembers the last completed file rather than the next one, so that a file still growing
        // is checked again on the next run.
        m_firstFile = f;
    }
    // Forced, so the views learn of the last rows even inside the notification interval.
    NotifyRows(true);
    return 1;
}

bool ReportLoader::RunFile(size_t f, const std::string& path, uint64_t count, uint64_t firstNumber,
                           size_t fileCount, IProgress* progress, int& result)
{
    DataFile file;
    try {
        file = DataFile(path);
    } catch (const FileException& error) {
        if (INotifier* notifier = m_data.Notifier())
            notifier->Message(ResFormat(kTextFileUnreadable, {path, error.what()}));
        result = 0;
        return false;
    }
    file.AdviseSequential();
    // Each file gets an equal share of 100 percent. With more than 100 files the share would be 0,
    // so it becomes 100 and the percentage is capped below. With 4 files the share is 25: at
    // record 500000 of 1000000 in file 1 this gives 25 * 500000 / 1000000 + 25 = 37.
    uint64_t percentPerFile = fileCount == 0 ? 100 : 100 / fileCount;
    if (percentPerFile == 0)
        percentPerFile = 100;
    // Records between progress reports. A file of 1000000 records with a share of 25 gives 40000,
    // capped at 30000; a small file reports at least every record.
    const uint64_t step = std::max<uint64_t>(1, std::min(count / percentPerFile, kMaxProgressStep));
    uint64_t position = m_positions[f];
    uint64_t nextProgress = position + step;
    // The read-ahead window is at most kReadRecords and at least one record, so a nearly finished
    // file does not get a full block.
    ReadAheadBlocks blocks(file, position, count,
                           static_cast<size_t>(std::min<uint64_t>(kReadRecords, std::max<uint64_t>(count - position, 1))));

    while (position < count) {
        std::span<const MXRecord> block;
        try {
            block = blocks.Next();
        } catch (const FileException& error) {
            // The rows after a read error are unknown, not absent.
            if (INotifier* notifier = m_data.Notifier())
                notifier->Message(ResFormat(kTextFileUnreadable, {path, error.what()}));
            NotifyRows(true);
            result = 0;
            return false;
        }
        const size_t got = block.size();
        if (got == 0)
            break;  // the file ends before its record count
        for (size_t offset = 0; offset < got; offset += kBatchRecords) {
            // exchange clears the stop request so the next run is not stopped at once; a stop
            // counts as success, and the position is kept for resuming.
            if (m_data.m_stop.exchange(false)) {
                NotifyRows(true);
                result = 1;
                return false;
            }
            size_t n = std::min(kBatchRecords, got - offset);
            // Record numbers are global: the file's first number plus the place within the file.
            bool written = ProcessBatch(block.data() + offset, n, firstNumber + position + offset);
            uint64_t done = position + offset + n;
            // The position advances before the write result is checked, so a resumed run starts
            // after this batch.
            m_positions[f] = done;
            if (!written) {
                result = 0;
                return false;
            }
            if (progress && done >= nextProgress) {
                nextProgress = done + step;
                int percent = static_cast<int>(percentPerFile * done / count + percentPerFile * f);
                // A false answer from the progress cancels the run: the cancelled notification is
                // sent and the result is failure.
                if (!progress->Report(std::min(percent, 100))) {
                    if (m_data.m_notifications.cancelled)
                        m_data.m_notifications.cancelled();
                    result = 0;
                    return false;
                }
            }
            NotifyRows(false);
        }
        position += got;
    }
    // The count is stored even when the file ended early, and fileLoaded receives the number of
    // records actually read.
    m_counts[f] = count;
    if (m_data.m_notifications.fileLoaded)
        m_data.m_notifications.fileLoaded(f, position);
    return true;
}

void ReportLoader::PrepareSpecialTest()
{
    // Performance, dump and event records always need a decision of their
    // own; variable records only while binders wait for them.
    std::vector<int> entries{kFlagEntryPerformance, kFlagEntryDump, kFlagEntryEvent};
    if (m_pass.feedBinders)
        entries.push_back(kFlagEntryVariable);
    m_pass.specialBytes = 0;
    m_pass.special = {};
    // For each flag entry, every single bit of a record is probed alone. Each bit the field
    // descriptor reports as that flag is merged into the mask of its byte, so a record is special
    // when any of these bits is set.
    for (int entry : entries) {
        for (int byte = 0; byte < static_cast<int>(kRecordSize); ++byte) {
            for (int bit = 0; bit < 8; ++bit) {
                MXRecord probe;
                probe.bytes[static_cast<size_t>(byte)] = static_cast<uint8_t>(1 << bit);
                if (!m_field.Flag(probe, entry))
                    continue;
                auto same = std::find_if(m_pass.special.begin(), m_pass.special.begin() + m_pass.specialBytes,
                                         [byte](const FlagTest& t) { return t.byte == byte; });
                if (same != m_pass.special.begin() + m_pass.specialBytes) {
                    same->mask = static_cast<uint8_t>(same->mask | (1 << bit));
                } else if (m_pass.specialBytes < static_cast<int>(m_pass.special.size())) {
                    m_pass.special[static_cast<size_t>(m_pass.specialBytes++)] = {byte, static_cast<uint8_t>(1 << bit)};
                } else {
                    m_pass.fastOrdinary = false;  // flags spread wider than expected: decide every record
                }
            }
        }
    }
}

bool ReportLoader::ProcessBatch(const MXRecord* records, size_t count, uint64_t firstNumber)
{
    // Without a filter, binders, event report, timeline or performance notifications, no record
    // needs a look.
    if (!m_pass.perRecordWork) {
        m_sequence += count;  // nothing looks at single records
        m_data.m_sequence.store(m_sequence, std::memory_order_relaxed);
        return true;
    }
    Outcome* outcomes = m_outcomes.data();
    uint8_t* candidates = m_candidates.data();
    bool anyCandidate = false;
    // The fast path needs a filter; without one, every record still goes through Decide for the
    // notifications, the event report and the binders.
    if (m_pass.fastOrdinary && m_pass.filter) {
        anyCandidate = DecideFast(records, count);
    } else {
        for (size_t i = 0; i < count; ++i) {
            outcomes[i] = Decide(records[i], i, m_sequence++);
            candidates[i] = outcomes[i] == kTest;
            anyCandidate |= candidates[i] != 0;
        }
    }
    // Published after each batch so that others can see how far the pass has got.
    m_data.m_sequence.store(m_sequence, std::memory_order_relaxed);
    if (!m_pass.filter)
        return true;  // rows are the records themselves

    uint8_t* passed = m_passed.data();
    // With no candidate the filter is not called and passed keeps old values, but keep masks them
    // with candidates, which are then all 0.
    if (anyCandidate) {
        FilterBatch batch;
        batch.first = RecordNumber(firstNumber);
        batch.records = records;
        batch.count = count;
        batch.candidates = candidates;
        // The binding arrays are handed over only when the pass fills them.
        if (m_pass.bind) {
            batch.sources = m_sources.data();
            batch.functions = m_functions.data();
            batch.steps = m_steps.data();
        }
        if (m_pass.itemNotes)
            batch.itemNotes = m_itemNotes.data();
        if (m_pass.contextArrays) {
            batch.contextNumbers = m_contextNumbers.data();
            batch.contextNameIndexes = m_contextNameIndexes.data();
        }
        m_pass.filter->TestRecords(batch, passed);
    }
    // Rows in record order: the loader's own rows and the records that passed.
    auto keep = [outcomes, candidates, passed](size_t i) {
        return ((outcomes[i] == kRow) | (candidates[i] & passed[i])) != 0;
    };
    // The whole batch lies below the index limit, so the kept records are appended directly.
    if (firstNumber + count <= kFilterIndexRecordLimit)
        return m_data.AppendRowsWhere(firstNumber, count, keep);
    // Record numbers from 2^32 on do not fit the index: counted, not shown.
    size_t fitting = firstNumber >= kFilterIndexRecordLimit ? 0 : static_cast<size_t>(kFilterIndexRecordLimit - firstNumber);
    uint64_t beyondLimit = 0;
    for (size_t i = fitting; i < count; ++i)
        beyondLimit += keep(i);
    m_data.m_beyondLimit.fetch_add(beyondLimit);
    return m_data.AppendRowsWhere(firstNumber, fitting, keep);
}

// Without per-core context tracking most records need only the record test:
// they are recognised by one or two flag bytes and bound through the
// decoder's cache, whose entries are prefetched for the whole batch first;
// the rest go through Decide. Answers whether any record takes the test.
bool ReportLoader::DecideFast(const MXRecord* records, size_t count)
{
    // Cache tags for the whole batch are computed and prefetched first, so the lookups in the loop
    // below find their entries already on the way.
    if (m_pass.bind) {
        uint64_t* tags = m_tags.data();
        for (size_t i = 0; i < count; ++i) {
            tags[i] = m_decoder.CacheTag(records[i]);
            m_decoder.Prefetch(tags[i]);
        }
    }
    const bool two = m_pass.specialBytes > 1;
    const bool contexts = m_pass.contextArrays || m_pass.trackContext;
    // Binding and the number of flag bytes become template arguments, so the record loop carries
    // no tests for them.
    if (m_pass.bind)
        return two ? DecideFastAs<true, true>(records, count, contexts) : DecideFastAs<true, false>(records, count, contexts);
    return two ? DecideFastAs<false, true>(records, count, contexts) : DecideFastAs<false, false>(records, count, contexts);
}

template <bool kBind, bool kTwoFlagBytes>
bool ReportLoader::DecideFastAs(const MXRecord* __restrict records, size_t count, bool contexts)
{
    Outcome* __restrict outcomes = m_outcomes.data();
    uint8_t* __restrict candidates = m_candidates.data();
    if (contexts) {
        // Conditions 23 or 24: every candidate carries its context.
        size_t tested = 0;
        for (size_t i = 0; i < count; ++i) {
            const MXRecord& record = records[i];
            bool special = m_pass.special[0].Set(record) || (kTwoFlagBytes && m_pass.special[1].Set(record));
            // The sequence is m_sequence + i because m_sequence advances once after the loop.
            // Ordinary records pass core 0 because Decide writes m_contextNames only when a
            // timeline exists, which the fast path excludes.
            outcomes[i] = special ? Decide(record, i, m_sequence + i)
                                  : Candidate(record, i, kBind, m_pass.trackContext, 0);
            candidates[i] = outcomes[i] == kTest;
            tested += candidates[i];
        }
        m_sequence += count;
        return tested > 0;
    }
    // With one flag byte, special[1] is never read; when no flag bits were found, special[0] has
    // mask 0 and every record is ordinary.
    const int byteA = m_pass.special[0].byte;
    const uint8_t maskA = m_pass.special[0].mask;
    const int byteB = m_pass.special[1].byte;
    const uint8_t maskB = m_pass.special[1].mask;
    const uint64_t* __restrict tags = m_tags.data();
    CRASourceProp** __restrict sources = m_sources.data();
    CRAFuncProp** __restrict functions = m_functions.data();
    CRAStepSimple** __restrict steps = m_steps.data();
    uint8_t* __restrict notes = m_itemNotes.data();
    const bool keepNotes = m_pass.itemNotes;
    // Ordinary records take the record test; the few special ones are decided below.
    std::memset(outcomes, kTest, count);
    // Outcome has a uint8_t base, so memset writes kTest into each entry; the special records
    // below overwrite both arrays.
    std::memset(candidates, 1, count);
    bool anyTested = false;
    for (size_t i = 0; i < count; ++i) {
        const MXRecord& record = records[i];
        bool special = (record.Byte(byteA) & maskA) != 0;
        if constexpr (kTwoFlagBytes)
            special = special || (record.Byte(byteB) & maskB) != 0;
        if (special) {
            outcomes[i] = Decide(record, i, m_sequence + i);
            candidates[i] = outcomes[i] == kTest;
            anyTested |= candidates[i] != 0;
            continue;
        }
        // An ordinary record is always a candidate.
        anyTested = true;
        if constexpr (kBind) {
            // BindNoted uses the tag prefetched in DecideFast. A note of 0 means none is cached
            // yet, so the filter is asked.
            const RecordDecoder::NotedBinding bound = m_decoder.BindNoted(record, tags[i]);
            const StepBinding& binding = bound.binding;
            sources[i] = binding.source;
            functions[i] = binding.function;
            steps[i] = binding.step;
            if (keepNotes) {
                if (bound.note == 0)
                    bound.note = m_pass.filter->ItemNote(binding.source, binding.function, binding.step);
                notes[i] = bound.note;
            }
        }
    }
    m_sequence += count;
    return anyTested;
}

ReportLoader::Outcome ReportLoader::Decide(const MXRecord& record, size_t index, uint64_t sequence)
{
    // The core number is masked into 0..63; core 70, for example, uses slot 6 of m_contextNames.
    const int core = m_field.CoreNumber(record) & (kMaxCores - 1);
    const bool performance = m_field.Flag(record, kFlagEntryPerformance);
    const bool dump = m_field.Flag(record, kFlagEntryDump);
    // The timeline advances to the time stamp of every record except performance and dump records,
    // and the core's current context name is kept for the context checks and the candidates.
    if (m_data.m_timeline && !performance && !dump)
        m_contextNames[static_cast<size_t>(core)] = m_data.m_timeline->AdvanceTo(core, record.TimeStamp());
    if (performance)
        return DecidePerformance(record, sequence, core);
    // Write-variable records are not treated as events, and in format 1 neither are dump records
    // that carry the event flag.
    if (m_field.Flag(record, kFlagEntryEvent) && !m_field.Flag(record, kFlagEntryWriteVariable) &&
        !(m_pass.formatType == 1 && dump))
        return DecideEvent(record, index, sequence, dump, core);
    // Only records that are neither performance records nor events reach the binders.
    if (m_pass.feedBinders)
        FeedBinders(record, sequence, dump);
    return DecideOther(record, index, dump, core);
}

ReportLoader::Outcome ReportLoader::DecidePerformance(const MXRecord& record, uint64_t sequence, int core)
{
    const uint32_t idle = record.Word32(8);
    // An override of 1 or more replaces the period stored in the record.
    const uint32_t period = m_pass.periodOverride >= 1 ? m_pass.periodOverride : record.Word32(0);
    const ReportDataNotifications& notify = m_data.m_notifications;
    if (notify.performance)
        notify.performance(idle, period);
    if (notify.performanceRecord)
        notify.performanceRecord(sequence + 1, core);
    // Without a filter, ProcessBatch appends nothing, so the outcome has no effect.
    if (!m_pass.filter)
        return kDrop;
    const FilterSwitches& sw = m_pass.switches;
    // With neither the performance condition nor the context number condition on, performance
    // records are always rows.
    if (!sw.performanceOn && !sw.contextNumbersOn)
        return kRow;
    int load = RoundedLoad(PerformanceLoad(period, idle, m_pass.performanceScale));
    bool inside = sw.performanceLow <= load && load <= sw.performanceHigh;
    // Mode 1 keeps loads inside the inclusive range and any other mode keeps those outside. With a
    // range of 20 to 80, a load of 85 is dropped in mode 1 and kept otherwise.
    bool passes = sw.performanceMode == 1 ? inside : !inside;
    if (passes && sw.contextNumbersOn && !m_pass.skipContextNumbers)
        passes = m_contextKnown ? m_pass.filter->ContextNumberPasses(m_contextNumber) : sw.contextNumbersMode == 0;
    return passes ? kRow : kDrop;
}

ReportLoader::Outcome ReportLoader::DecideEvent(const MXRecord& record, size_t index, uint64_t sequence, bool dump,
                                                int core)
{
    const FilterSwitches& sw = m_pass.switches;
    // Dump records here are decided by the loader and never go to the record test.
    if (dump) {
        if (!m_pass.filter || sw.hideSpecialOn || sw.excludeDump)
            return kDrop;
        return PassesContextChecks(core) ? kRow : kDrop;
    }
    // A new event ends the chunk of the selected binder, so later dump records are not added to
    // it.
    m_selectedBinder = nullptr;
    if (m_data.m_eventReport)
        m_data.m_eventReport->AddEvent(sequence, record);
    // The event's number becomes the context number for the records that follow.
    m_contextNumber = EventNumberOf(m_field, record);
    m_contextKnown = true;
    if (!m_pass.filter)
        return kDrop;
    // In format 1 the loader decides events itself instead of using the record test.
    if (m_pass.formatType == 1) {
        if (sw.hideSpecialOn)
            return kDrop;
        return m_pass.skipContextNumbers || m_pass.filter->ContextNumberPasses(m_contextNumber) ? kRow : kDrop;
    }
    // The context number stays the event's.
    return Candidate(record, index, m_pass.bind, false, core);
}

ReportLoader::Outcome ReportLoader::DecideOther(const MXRecord& record, size_t index, bool dump, int core)
{
    if (!m_pass.filter || (dump && m_pass.switches.excludeDump))
        return kDrop;
    // Outside format 1, a dump record is a row only when the context checks pass.
    if (dump && m_pass.formatType != 1)
        return PassesContextChecks(core) ? kRow : kDrop;
    // Format 1 dump records take the record test, unbound.
    return Candidate(record, index, m_pass.bind && !dump, m_pass.trackContext, core);
}

ReportLoader::Outcome ReportLoader::Candidate(const MXRecord& record, size_t index, bool bind, bool trackContext,
                                              int core)
{
    // Entries are written whenever the pass binds, with an empty binding when this record is not
    // bound, so the filter never sees pointers left from an earlier batch.
    if (m_pass.bind) {
        StepBinding binding;
        if (bind)
            binding = m_decoder.Bind(record);
        m_sources[index] = binding.source;
        m_functions[index] = binding.function;
        m_steps[index] = binding.step;
        if (m_pass.itemNotes)
            m_itemNotes[index] = m_pass.filter->ItemNote(binding.source, binding.function, binding.step);
        // The context number is taken from the record's data word only when a function was bound.
        // It is set before the arrays below, so this record already carries the new number.
        if (trackContext && binding.function != nullptr)
            m_contextNumber = m_field.DataWord(record);
    }
    if (m_pass.contextArrays) {
        m_contextNumbers[index] = m_contextNumber;
        m_contextNameIndexes[index] = m_contextNames[static_cast<size_t>(core)];
    }
    return kTest;
}

bool ReportLoader::PassesContextChecks(int core) const
{
    const FilterSwitches& sw = m_pass.switches;
    if (sw.contextNumbersOn && !m_pass.skipContextNumbers) {
        // A known number goes to the filter; an unknown one fails only in mode 1.
        if (m_contextKnown ? !m_pass.filter->ContextNumberPasses(m_contextNumber) : sw.contextNumbersMode == 1)
            return false;
    }
    if (sw.contextNamesOn) {
        int32_t name = m_contextNames[static_cast<size_t>(core)];
        // Negative name indexes count as unknown and fail only in mode 1.
        if (name >= 0 ? !m_pass.filter->ContextNamePasses(name) : sw.contextNamesMode == 1)
            return false;
    }
    return true;
}

void ReportLoader::FeedBinders(const MXRecord& record, uint64_t sequence, bool dump)
{
    // Dump records that follow a variable record belong to the binder that record selected.
    if (dump) {
        if (m_selectedBinder)
            m_selectedBinder->AddRecord(sequence, record);
        return;
    }
    m_selectedBinder = nullptr;
    if (!m_field.Flag(record, kFlagEntryVariable) || m_field.Flag(record, kFlagEntryEvent) ||
        m_field.Flag(record, kFlagEntryWriteVariable))
        return;  // only a variable record starts a chunk for a binder
    uint64_t key = m_field.StepKey(record);
    // Numbered records are bound first and keyed by their source key and step number; a record
    // whose step cannot be bound feeds no binder.
    if (m_field.IsNumbered(record)) {
        const StepBinding& binding = m_decoder.Bind(record);
        if (binding.step == nullptr)
            return;
        key = m_field.StepKey(binding.sourceKey.Value(), binding.stepNumber.Value());
    }
    auto it = m_data.m_binders.find(key);
    if (it == m_data.m_binders.end())
        return;
    m_selectedBinder = it->second;
    m_selectedBinder->AddRecord(sequence, record);
}

void ReportLoader::NotifyRows(bool force)
{
    const ReportDataNotifications& notify = m_data.m_notifications;
    if (!notify.rowsAvailable)
        return;
    auto now = std::chrono::steady_clock::now();
    // Unforced calls within the interval are dropped rather than queued.
    if (!force && now - m_lastNotification < kNotificationInterval)
        return;
    m_lastNotification = now;
    notify.rowsAvailable(notify.dataWindowParameter);
}

}  // namespace lumo
