// stipplex-host: halftones a PNG or PPM through the library as its host would, writing one plane
// per ink (PBM for one bit, PGM for two), a composite preview PNG and a JSON summary with the dot
// counts and ink weight.
//   stipplex-host RESOURCE_FOLDER JOB.json IMAGE OUTPUT_FOLDER
#include <halftone/tools/ColourPathResources.h>
#include <halftone/tools/HalftoneHost.h>

#include <platform/core/Json.h>

#include <cstdio>
#include <filesystem>

using namespace stipplex::tools;

// Runs the command line from start to end: load the resources, read and check the job, read the
// image, halftone it, then write the planes, preview and summary. These steps return a value or an
// error, and the first error is printed and ends the program, so later steps can use the earlier
// results without checking again. The exit code is 0 on success, 1 for a failed step and 2 for a
// wrong argument count. Planes already written stay in place after a failure.
int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: stipplex-host RESOURCE_FOLDER JOB.json IMAGE OUTPUT_FOLDER\n");
        return 2;
    }
    auto fail = [](const platform::Error& error) {
        std::fprintf(stderr, "stipplex-host: %s\n", error.describe().c_str());
        return 1;
    };
    auto resources = readResourceFolder(argv[1]);
    if (!resources)
        return fail(resources.error());
    auto document = platform::Json::readFile(argv[2]);
    if (!document)
        return fail(document.error());
    auto job = HalftoneJob::fromJson(*document);
    if (!job)
        return fail(job.error());
    auto image = readImage(argv[3]);
    if (!image)
        return fail(image.error());
    auto result = runHalftone(*resources, *job, *image);
    if (!result)
        return fail(result.error());
    const std::filesystem::path folder = argv[4];
    std::error_code error;
    // Taking an error code keeps this call from throwing on a file system error.
    std::filesystem::create_directories(folder, error);
    platform::Value summary = platform::Value::dictionary();
    platform::Value inks = platform::Value::array();
    for (size_t k = 0; k < result->planes.size(); ++k) {
        const InkPlane& plane = result->planes[k];
        // Gives names such as ink0-code1.pbm; the index keeps them unique even if two planes share
        // an ink code.
        const std::string name = "ink" + std::to_string(k) + "-code" + std::to_string(plane.inkCode)
            + (job->dotMode == 1 ? ".pbm" : ".pgm");
        if (auto written = writePlane(folder / name, result->width, result->height, static_cast<int>(job->dotMode),
                plane.levels);
            !written)
            return fail(written.error());
        platform::Value ink = platform::Value::dictionary();
        ink.set("plane", platform::Value::string(name));
        ink.set("inkCode", platform::Value::integer(plane.inkCode));
        // The monochrome-photo path keeps no dot counts or ink weight.
        if (!result->dotCounts.empty() && !result->inkWeights.empty()) {
            // A single-page job has no ink weights, since runHalftone reads them on the second
            // page, so its counts are left out too. Plane 2 takes counts 6 to 8.
            platform::Value counts = platform::Value::array();
            for (int j = 0; j < 3; ++j)
                counts.append(platform::Value::integer(result->dotCounts[3 * k + size_t(j)]));
            ink.set("dotCounts", counts);
            ink.set("inkWeight", platform::Value::integer(result->inkWeights[k]));
        }
        inks.append(ink);
    }
    summary.set("inks", inks);
    summary.set("pagesRepeat", platform::Value::boolean(result->pagesRepeat));
    if (auto written = writePng(folder / "preview.png", compositePreview(*result, job->dotMode)); !written)
        return fail(written.error());
    // Written last, after the planes it names and the preview.
    if (auto written = platform::Json::writeFile(summary, folder / "summary.json"); !written)
        return fail(written.error());
    return 0;
}
