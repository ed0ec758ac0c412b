/*
 * Collects the print data of open jobs, answers status requests meanwhile, and at a job's end
 * turns its data into a summary, pictures and one announced line. begin hands out a number, append
 * adds bytes under it and end closes it; an unknown number changes nothing. end runs summarise,
 * which decodes the stream window by window, cuts it into pages at form feeds and hands each page
 * to replayPage. Open jobs share one run through the fixture's conditions, which starts afresh
 * once no job is open.
 */
#include "PrintJobs.h"

#include <linewright/replay/EclDecoder.h>
#include <linewright/replay/EclReplayer.h>
#include <linewright/replay/ReplayImage.h>

#include <platform/core/File.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace printersim {

using platform::Value;

namespace {

constexpr std::string_view errorDomain = "printer-sim";

platform::Error fixtureError(const std::string& what)
{
    return platform::Error(std::string(errorDomain), 1, what);
}

// The stand-in printer-command library writes text lines ("JOB" ... "ENDJOB") in place of a command stream.
bool isTextJob(std::string_view data)
{
    return data.starts_with("JOB\n");
}

// Names match exactly, case included; nullopt makes fromFixture refuse the whole fixture, so a
// misspelt condition does not pass unnoticed.
std::optional<PrinterCondition> conditionNamed(const std::string& name)
{
    if (name == "ready")
        return PrinterCondition::Ready;
    if (name == "paper-out")
        return PrinterCondition::PaperOut;
    if (name == "cover-open")
        return PrinterCondition::CoverOpen;
    if (name == "cancelled")
        return PrinterCondition::Cancelled;
    return std::nullopt;
}

} // namespace

std::string JobSummary::line() const
{
    std::string text = "printer-sim job " + std::to_string(number) + " end=" + (clean ? "clean" : "cut")
        + " bytes=" + std::to_string(bytes) + " pages=" + std::to_string(pages);
    if (paper) {
        char sides[64];
        std::snprintf(sides, sizeof sides, "%.2fx%.2fin", (*paper)[0], (*paper)[1]);
        text += (paperRefused ? " paper-refused=" : " paper=") + std::string(sides);
    }
    // Pictures and replay errors appear only when there are some, so a job without replay ends its
    // line after the pages or the paper.
    if (!pictures.empty()) {
        text += " replay=";
        for (std::size_t index = 0; index < pictures.size(); ++index)
            text += (index ? "," : "") + pictures[index].string();
    }
    if (replayErrors)
        text += " replay-errors=" + std::to_string(replayErrors);
    return text;
}

platform::Expected<PrintJobs> PrintJobs::fromFixture(const Value& fixture)
{
    PrintJobs jobs;
    const Value printing = fixture.get("printing");
    if (!printing.isNull() && !printing.isDictionary())
        return fixtureError("printing is not an object");
    jobs.m_busyCode = static_cast<std::uint8_t>(printing.get("code").toInteger(3));
    // A negative count becomes 0 before the cast; as an unsigned size it would be huge and the
    // conditions would never begin.
    jobs.m_after = static_cast<std::size_t>(std::max<std::int64_t>(printing.get("after").toInteger(0), 0));
    const Value conditions = printing.get("conditions");
    for (std::size_t index = 0; index < conditions.size() && conditions.isArray(); ++index) {
        auto condition = conditionNamed(conditions.at(index).toString());
        if (!condition)
            return fixtureError("printing.conditions: unknown condition " + conditions.at(index).toString());
        jobs.m_conditions.push_back(*condition);
    }

    const Value replay = fixture.get("replay");
    if (!replay.isNull() && !replay.isDictionary())
        return fixtureError("replay is not an object");
    for (auto [key, slot] : {std::pair{"paper", 0}, std::pair{"resolution", 1}}) {
        const Value pair = replay.get(key);
        if (pair.isNull())
            continue;
        if (!pair.isArray() || pair.size() != 2)
            return fixtureError(std::string("replay.") + key + " is not a pair of numbers");
        for (std::size_t index = 0; index < 2; ++index) {
            // An entry that is no number reads as -1 and fails the range check. The check is
            // written as a negation so that a NaN fails it too.
            const double value = pair.at(index).toReal(-1);
            if (!(value > 0 && value <= 10000))
                return fixtureError(std::string("replay.") + key + " holds a number out of range");
            if (slot == 0)
                jobs.m_paper[index] = value;
            else
                jobs.m_resolution[index] = static_cast<std::int32_t>(value);
        }
    }
    const Value papers = replay.get("papers");
    if (!papers.isNull() && !papers.isArray())
        return fixtureError("replay.papers is not a list of sizes");
    for (std::size_t index = 0; index < papers.size(); ++index) {
        const Value sides = papers.at(index);
        if (!sides.isArray() || sides.size() != 2 || !(sides.at(0).toReal(-1) > 0 && sides.at(0).toReal(-1) <= 10000)
            || !(sides.at(1).toReal(-1) > 0 && sides.at(1).toReal(-1) <= 10000))
            return fixtureError("replay.papers holds a size that is not a pair of numbers in range");
        jobs.m_papers.push_back({sides.at(0).toReal(0), sides.at(1).toReal(0)});
    }
    jobs.m_topMargin = static_cast<std::int32_t>(std::clamp<std::int64_t>(replay.get("topMargin").toInteger(0), 0, 100000));
    jobs.m_bitsPerPixel = replay.get("bitsPerPixel").toInteger(1) == 2 ? 2 : 1;
    jobs.m_shrink = static_cast<std::int32_t>(std::clamp<std::int64_t>(replay.get("shrink").toInteger(4), 1, 64));
    return jobs;
}

int PrintJobs::begin()
{
    // Numbers start at 1 and are not used again, so the 0 in the empty summary of end is no job's
    // number.
    const int number = ++m_lastNumber;
    // The lookup itself makes the empty job; from here on the printer counts as printing, even
    // before the first byte arrives.
    m_open[number];
    return number;
}

void PrintJobs::append(int number, std::string_view bytes)
{
    auto found = m_open.find(number);
    if (found == m_open.end())
        return;
    Job& job = found->second;
    // A chunk that would cross the limit is dropped whole, not cut to fit. The flag stays set, so
    // the job ends as cut however its data looks.
    if (job.data.size() + bytes.size() > maximumJobBytes) {
        job.overflowed = true;
        return;
    }
    job.data.append(bytes);
}

StatusFields PrintJobs::fieldsOf(PrinterCondition condition, std::uint8_t busyCode)
{
    switch (condition) {
    case PrinterCondition::PaperOut: return {0, 6};
    case PrinterCondition::CoverOpen: return {0, 2};
    case PrinterCondition::Cancelled: return {5, 0};
    case PrinterCondition::Ready: break;
    }
    return {busyCode, 0};
}

std::optional<StatusFields> PrintJobs::statusWhilePrinting()
{
    if (m_open.empty())
        return std::nullopt;
    // With several jobs open the longest one decides, not their sum.
    std::size_t received = 0;
    for (const auto& [number, job] : m_open)
        received = std::max(received, job.data.size());
    if (m_conditions.empty() || received < m_after)
        return fieldsOf(PrinterCondition::Ready, m_busyCode);
    // With after 4096 and paper-out, ready: the first request at 4096 bytes or more gets error 6,
    // the next the busy code, and so do all later ones, as the index is held at the last entry.
    const PrinterCondition condition = m_conditions[std::min(m_conditionIndex, m_conditions.size() - 1)];
    ++m_conditionIndex;
    return fieldsOf(condition, m_busyCode);
}

JobSummary PrintJobs::summarise(int number, const Job& job) const
{
    JobSummary summary;
    summary.number = number;
    summary.bytes = job.data.size();
    const std::string_view data = job.data;
    if (isTextJob(data)) {
        // Every PAGE line follows at least the JOB line, so the leading newline is there to match;
        // stepping on by one keeps the search from finding the same line again. A text job is
        // counted but not replayed.
        for (std::size_t at = 0; (at = data.find("\nPAGE ", at)) != std::string_view::npos; ++at)
            ++summary.pages;
        summary.clean = !job.overflowed && data.ends_with("\nENDJOB\n");
        if (!summary.clean)
            summary.ending = "the job's end line is missing";
        return summary;
    }
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    // The stream's own resolution (base unit and its divisors, vertical first) wins over the fixture's.
    std::int32_t resolution[2] = {m_resolution[0], m_resolution[1]};
    std::optional<std::string> error;
    // The commands of the page being read, led by the colour and the dot size in force where it began.
    linewright::DecodeResult page;
    std::optional<linewright::DecodedCommand> colour, dotSize;
    bool inkSinceFeed = false;
    std::size_t start = 0, window = m_replayWindow;
    // Each round either moves start forward or doubles the window. As the length is capped by the
    // bytes left, a growing window reaches the end of the stream at the latest, so the loop ends.
    while (start < bytes.size()) {
        const std::size_t length = std::min(window, bytes.size() - start);
        const bool last = start + length == bytes.size();
        linewright::DecodeResult decoded = linewright::EclDecoder::decode(bytes.subspan(start, length));
        // Only whole pages of a window are taken: its end may cut a command short.
        std::size_t take = decoded.commands.size();
        if (!last) {
            // Steps back to the last form feed. What follows it is decoded again as the beginning
            // of the next window, where its commands are whole.
            while (take > 0 && decoded.commands[take - 1].code != 11)
                --take;
            if (take == 0) {
                // Not one page ends in this window: the same start is tried again with twice the
                // bytes.
                window *= 2;
                continue;
            }
        } else {
            // Only the last window's error counts, since an earlier one may come merely from the
            // cut at the window's end.
            error = decoded.error;
        }
        // Offsets count from the window's start, and the feed is one byte long: with start 1000
        // and the last feed at offset 499, the next window starts at 1500.
        const std::size_t next = last ? bytes.size() : start + decoded.commands[take - 1].offset + 1;
        for (std::size_t index = 0; index < take; ++index) {
            linewright::DecodedCommand& command = decoded.commands[index];
            // The divisors are checked before dividing, and a quotient of 0 leaves the resolution
            // as it was. A value of 1440 with p[2] = 2 and p[3] = 4 gives 720 vertically and 360
            // horizontally.
            if (command.code == 16 && command.p[2] && command.p[3] && command.value / command.p[2] > 0
                && command.value / command.p[3] > 0) {
                resolution[1] = static_cast<std::int32_t>(command.value / command.p[2]);
                resolution[0] = static_cast<std::int32_t>(command.value / command.p[3]);
            }
            // Sides come in 360ths of an inch: 1440 by 2160 is 4 x 6 in. The latest size holds for
            // the pages that end after it, and a refusal lasts until a size that is taken.
            if (command.code == linewright::kEclPaperSize && command.value > 0 && command.z > 0) {
                summary.paper = std::array<double, 2>{double(command.value) / 360.0, double(command.z) / 360.0};
                // No sheet is larger than the sizes a fixture may give.
                summary.paperRefused = (*summary.paper)[0] > 10000 || (*summary.paper)[1] > 10000 || !takesPaper(*summary.paper);
                if (summary.paperRefused)
                    std::fprintf(stderr, "printer-sim: job %d asks for paper of %.2f x %.2f in, which this printer does not take; its pages are not replayed\n",
                        number, (*summary.paper)[0], (*summary.paper)[1]);
            }
            // The page is replayed before its commands are cleared, and the feed itself is not
            // among them. The next page then starts with the held colour and dot size, which the
            // stream need not repeat.
            if (command.code == 11) {
                ++summary.pages;
                inkSinceFeed = false;
                replayPage(page, summary.pages, resolution, summary);
                page.commands.clear();
                for (const auto& held : {colour, dotSize})
                    if (held)
                        page.commands.push_back(*held);
                continue;
            }
            if (command.code == 4)
                inkSinceFeed = true;
            if (command.code == 0 || command.code == 1)
                colour = command;
            if (command.code == 15)
                dotSize = command;
            // The move comes last because colour and dotSize are copied from the command above.
            // Without a replay folder nothing is gathered, and pages are only counted.
            if (!m_replayFolder.empty())
                page.commands.push_back(std::move(command));
        }
        start = next;
        // A window that grew for one long page goes back to its usual size.
        window = m_replayWindow;
    }
    // An empty job is not clean. A decoding error is named before the size limit when both apply.
    summary.clean = !job.overflowed && !error && !data.empty();
    summary.ending = error ? *error : job.overflowed ? "the job is too large" : "";
    // A page is what a form feed ends, and the dots after the last one.
    if (inkSinceFeed) {
        // Commands after the last feed that print no dots make no page: two feeds and then dots
        // give 3 pages, two feeds and then only settings give 2.
        ++summary.pages;
        replayPage(page, summary.pages, resolution, summary);
    }
    return summary;
}

bool PrintJobs::takesPaper(const std::array<double, 2>& paper) const
{
    // Within half a millimetre: sizes named in points round off their metric sides.
    constexpr double slack = 0.02;
    // Both sides must match in the order given: 4.13 x 5.83 passes for 4.14 x 5.83, but 6 x 4 does
    // not pass for 4 x 6. An empty list takes any paper.
    return m_papers.empty() || std::any_of(m_papers.begin(), m_papers.end(), [&](const std::array<double, 2>& taken) {
        return std::abs(taken[0] - paper[0]) <= slack && std::abs(taken[1] - paper[1]) <= slack;
    });
}

void PrintJobs::replayPage(linewright::DecodeResult& page, int number, std::int32_t resolution[2], JobSummary& summary) const
{
    // A page skipped here is still counted by the caller and is no replay error.
    if (m_replayFolder.empty() || summary.paperRefused)
        return;
    // The printer prints on the paper the job names, or on its loaded paper when the stream names none.
    const std::array<double, 2> paper = summary.paper.value_or(m_paper);
    linewright::ReplaySettings settings;
    settings.hResolution = resolution[0];
    settings.vResolution = resolution[1];
    // Paper of 8.27 x 11.69 in at 720 x 720 becomes 5954 x 8417 pixels.
    settings.width = static_cast<std::int32_t>(std::lround(paper[0] * settings.hResolution));
    settings.height = static_cast<std::int32_t>(std::lround(paper[1] * settings.vResolution));
    settings.topMargin = m_topMargin;
    settings.bitsPerPixel = m_bitsPerPixel;
    // The product is taken in 64 bits, as two 32-bit sides could overflow. The same paper at 1440
    // x 1440 gives 11909 x 16834, about 200 million pixels, which is over the limit and counts as
    // one replay error.
    if (std::int64_t(settings.width) * settings.height > maximumReplayPixels) {
        ++summary.replayErrors;
        return;
    }
    const linewright::ReplayResult result = linewright::EclReplayer::replay(page, settings);
    // Errors do not stop the picture: whatever page the replayer still made is written.
    summary.replayErrors += result.errors.size();
    if (result.pages.empty())
        return;
    const auto path = m_replayFolder / ("job-" + std::to_string(summary.number) + "-page-" + std::to_string(number) + ".png");
    // The stream's dot-size command tells how many bits a dot its rows carry; the fixture's serves a stream without one.
    const auto image = linewright::replayImage(result.pages.front(), settings.width, settings.height, m_shrink,
        result.bitsPerPixel.front());
    // An empty text from writePng means success; only then is the path listed, so the announced
    // files were written.
    if (linewright::writePng(path.string(), image).empty())
        summary.pictures.push_back(path);
    else
        ++summary.replayErrors;
}

JobSummary PrintJobs::end(int number)
{
    auto found = m_open.find(number);
    if (found == m_open.end())
        return {};
    // The job is taken out of the map first, so it no longer counts as open while it is summarised
    // and announced.
    Job job = std::move(found->second);
    m_open.erase(found);
    // The next job meets the conditions from the first one again.
    if (m_open.empty())
        m_conditionIndex = 0;
    JobSummary summary = summarise(number, job);
    if (!m_jobFolder.empty())
        (void)platform::File::writeAtomically(m_jobFolder / ("job-" + std::to_string(number) + ".prn"), job.data);
    // Announced last, after the pictures and the job file have been dealt with, so that whoever
    // waits for the line can look for them at once.
    if (m_announce)
        m_announce(summary.line());
    return summary;
}

} // namespace printersim
