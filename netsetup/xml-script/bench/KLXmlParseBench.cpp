// Parsing a 5 MB document into the document model, against libxml2's reader over the same bytes
// in the same run; the ratio is reported as a counter of the model's run. The model's whole use,
// load, walk (every name and value read) and free, is also measured against libxml2's tree doing
// the same, on that document and on the engine's shipped documents, the two taking turns and
// swapping who goes first each round: the allocator tidies one side's frees during the next
// side's large requests, so a fixed order bills one side for the other's frees.
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlNamedNodeMap.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>
#include <netsetup/xml-script/TKLXmlNodeIterator.h>

#include <benchmark/benchmark.h>

#include <testing/ThreadTime.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string& document()
{
    static const std::string text = [] {
        std::string t = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<devices xmlns:n=\"urn:net\">\n";
        for (int i = 0; t.size() < 5 * 1024 * 1024; ++i) {
            t += "  <n:device id=\"" + std::to_string(i) + "\" model=\"Printer &amp; Scanner\" state=\"idle\">";
            t += "<address>192.168.0." + std::to_string(i % 250) + "</address><!-- seen -->";
            t += "<name>Office printer number " + std::to_string(i) + "</name></n:device>\n";
        }
        return t + "</devices>\n";
    }();
    return text;
}

void BM_Libxml2Reader(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state) {
        xmlTextReaderPtr reader = xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0);
        int nodes = 0;
        while (xmlTextReaderRead(reader) == 1)
            ++nodes;
        xmlFreeTextReader(reader);
        benchmark::DoNotOptimize(nodes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_PullParserIntoModel(benchmark::State& state)
{
    const std::string& text = document();
    CKLMemoryStream stream;
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    stream.Close();
    auto loopStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CKLXmlDocument model;
        model.Load(stream);
        benchmark::DoNotOptimize(model.GetRootElement());
    }
    double perLoad = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count()
                     / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));

    // The baseline, measured here in the same run so the ratio compares like with like.
    // The fastest of three warm passes, so one cold pass does not skew the ratio.
    double baseline = 0;
    for (int pass = 0; pass < 3; ++pass) {
        auto start = std::chrono::steady_clock::now();
        xmlTextReaderPtr reader = xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0);
        while (xmlTextReaderRead(reader) == 1) {
        }
        xmlFreeTextReader(reader);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (pass == 0 || seconds < baseline)
            baseline = seconds;
    }
    state.counters["libxml2_s"] = baseline;
    // Time of one load into the model divided by one pass of libxml2's reader.
    state.counters["ratio_vs_libxml2"] = baseline > 0 ? perLoad / baseline : 0;
}

// Every node and attribute visited, with the length of each name and value read.
long walkModel(const IKLXmlNode* node)
{
    long seen = node->GetNodeName().GetLength() + node->GetNodeValue().GetLength();
    if (const CKLXmlNamedNodeMap* attributes = node->GetAttributes())
        for (CKLXmlNodeConstIterator it = attributes->ConstIterator(); !it.IsDone(); it.Next())
            seen += walkModel(it.Current());
    if (const CKLXmlNodeList* children = node->GetChildNodes())
        for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next())
            seen += walkModel(it.Current());
    return seen + 1;
}

long walkTree(const xmlNode* node)
{
    long seen = 0;
    for (; node; node = node->next) {
        seen += 1 + (node->name ? xmlStrlen(node->name) : 0);
        if (node->type == XML_TEXT_NODE || node->type == XML_COMMENT_NODE)
            seen += xmlStrlen(node->content);
        if (node->type == XML_ELEMENT_NODE)
            for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
                seen += 1 + xmlStrlen(attribute->name)
                        + (attribute->children ? xmlStrlen(attribute->children->content) : 0);
        seen += walkTree(node->children);
    }
    return seen;
}

// The engine's own documents as it ships them (screen sequences, protocol definitions, module
// maps, string tables): indented, mostly elements with a few attributes, comments and little text.
const std::vector<std::string>& shippedDocuments()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(SUITE_SOURCE_DIR "/netsetup")) {
            const std::filesystem::path& path = entry.path();
            if (entry.is_regular_file() && path.extension() == ".xml"
                && path.string().find("/resources/") != std::string::npos)
                paths.push_back(path);
        }
        std::sort(paths.begin(), paths.end());
        std::vector<std::string> all;
        for (const auto& path : paths) {
            std::ifstream in(path, std::ios::binary);
            all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }();
    return texts;
}

// Each round builds and walks every document on both sides, then frees it; the median of the
// rounds' ratios is reported.
void compareWithTree(benchmark::State& state, const std::vector<std::string>& texts)
{
    std::vector<CKLMemoryStream> streams(texts.size());
    size_t bytes = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        streams[i].Open(KL_OPEN_MODE_WRITE);
        streams[i].Write(reinterpret_cast<const unsigned char*>(texts[i].data()), static_cast<int>(texts[i].size()));
        streams[i].Close();
        bytes += texts[i].size();
    }
    auto modelSeconds = [&] {
        double start = threadSeconds();
        for (CKLMemoryStream& stream : streams) {
            CKLXmlDocument model;
            model.Load(stream);
            benchmark::DoNotOptimize(walkModel(&model));
        }
        return threadSeconds() - start;
    };
    auto treeSeconds = [&] {
        double start = threadSeconds();
        for (const std::string& text : texts) {
            xmlDocPtr tree = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0);
            benchmark::DoNotOptimize(walkTree(xmlDocGetRootElement(tree)));
            xmlFreeDoc(tree);
        }
        return threadSeconds() - start;
    };
    std::vector<double> ratios, ours, peer;
    bool modelFirst = true;
    for (auto _ : state) {
        if (modelFirst) {
            ours.push_back(modelSeconds());
            peer.push_back(treeSeconds());
        } else {
            peer.push_back(treeSeconds());
            ours.push_back(modelSeconds());
        }
        modelFirst = !modelFirst;
        ratios.push_back(ours.back() > 0 ? peer.back() / ours.back() : 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    // 1 or more: the model is at least as fast as libxml2's tree (the median of the rounds).
    auto median = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    };
    state.counters["model_s"] = median(ours);
    state.counters["libxml2_tree_s"] = median(peer);
    state.counters["speed_vs_libxml2_tree"] = median(ratios);
}

void BM_ModelAgainstLibxml2Tree(benchmark::State& state)
{
    compareWithTree(state, {document()});
}

void BM_ShippedDocumentsModelAgainstLibxml2Tree(benchmark::State& state)
{
    compareWithTree(state, shippedDocuments());
}

} // namespace

BENCHMARK(BM_ModelAgainstLibxml2Tree)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ShippedDocumentsModelAgainstLibxml2Tree)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Libxml2Reader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PullParserIntoModel)->Unit(benchmark::kMillisecond);
