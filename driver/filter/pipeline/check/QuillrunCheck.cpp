// The driver's first filter on a PDF job: passes the document on unchanged when it can be read, so that
// the scheduler's PDF filter applies the job's standard options to it; otherwise tells CUPS why the job
// cannot print, in the driver's own words, and ends the job through the queue's backend.
//
//   QuillrunCheck JOB USER TITLE COPIES OPTIONS [FILE]
#include <driver/filter/pipeline/CJobOutcome.h>

#include <platform/core/Bundle.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxDocumentSize = platform::graphics::PdfDocument::maxDocumentSize;

bool readAll(int fd, std::vector<std::uint8_t>& bytes)
{
    std::uint8_t block[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (bytes.size() + std::size_t(got) > kMaxDocumentSize)
            return false;
        bytes.insert(bytes.end(), block, block + got);
    }
}

bool writeAll(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += std::size_t(put);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    if (const char* language = std::getenv("LANG"))
        platform::Bundle::setPreferredLanguages(std::vector<std::string>{language});
    std::vector<std::uint8_t> bytes;
    const int input = argc == 7 ? ::open(argv[6], O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
    const bool read = input >= 0 && readAll(input, bytes);
    if (read && !bytes.empty() && platform::graphics::PdfDocument::create(platform::graphics::DataProvider::withCopy(bytes)))
        return writeAll(bytes) ? 0 : 1;
    const char* key = "Filter.Localize.Key.Error.DocumentUnreadable";
    std::string text = key;
    if (auto bundle = platform::Bundle::main())
        text = bundle->localizedString(key, key);
    std::fprintf(stderr, "ERROR: %s\n", text.c_str());
    job_outcome::Leave(argv[1], job_outcome::kCancelJob);
    job_outcome::AwaitMessagesRead();
    return job_outcome::kCancelJob;
}
