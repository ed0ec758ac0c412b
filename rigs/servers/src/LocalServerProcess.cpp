/*
 * Runs the local servers program as a child process for tests, and makes the throwaway certificate
 * it needs for HTTPS. The certificate and its key are written as two PEM files; their paths go to
 * the child on its command line, and the same certificate serves the test's client as its trust
 * root. The constructor blocks until the child has printed its port or ended, so the address is
 * usable once it returns with the server started. The destructor stops the child again.
 */
#include <servers/LocalServerProcess.h>

#include <platform/core/RunLoop.h>

#include <httplib.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// The certificate is passed as both issuer and subject because it signs itself. The value "hash"
// is computed from the public key, so the key must be set on the certificate first.
bool addExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    // X509_add_ext stores a copy, so this function frees its own extension whether or not adding
    // worked.
    bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

} // namespace

std::optional<TestCertificate> TestCertificate::make(const std::filesystem::path& folder)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    if (!key || !certificate)
        return std::nullopt;
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Valid from an hour ago, so a slightly slow clock does not see a certificate from the future.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7L * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    // Clients that connect by address look for it in the subject alternative name, hence the IP
    // entry. Signing comes last because the signature covers everything set before.
    if (!addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE")
        || !addExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1")
        || !addExtension(certificate.get(), NID_subject_key_identifier, "hash")
        || X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        return std::nullopt;
    TestCertificate made { folder / "local-servers.crt", folder / "local-servers.key" };
    std::unique_ptr<FILE, FileCloser> certificateFile(std::fopen(made.certificate.c_str(), "w"));
    std::unique_ptr<FILE, FileCloser> keyFile(std::fopen(made.key.c_str(), "w"));
    // The key is written without a cipher, so the server can load it with no passphrase. Both
    // files are flushed and closed before the caller receives their paths.
    if (!certificateFile || !keyFile || PEM_write_X509(certificateFile.get(), certificate.get()) != 1
        || PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return std::nullopt;
    return made;
}

LocalServerProcess::LocalServerProcess(const std::filesystem::path& fixtures, std::optional<TestCertificate> tls)
    : m_task(std::make_unique<platform::Task>())
    , m_tls(std::move(tls))
{
    m_task->setExecutablePath(programPath().string());
    std::vector<std::string> arguments { "--fixtures", fixtures.string() };
    if (m_tls)
        arguments.insert(arguments.end(), { "--tls-certificate", m_tls->certificate.string(), "--tls-key", m_tls->key.string() });
    m_task->setArguments(arguments);
    m_task->setStandardInput(platform::Task::Stream::Pipe);
    m_task->setStandardOutput(platform::Task::Stream::Pipe);
    m_task->setStandardError(platform::Task::Stream::Inherit);
    m_task->setOutputHandler([this](std::string_view chunk) { m_output.append(chunk); });
    // Killed with the test process, so a crashed test leaves no server behind holding its output open.
    m_task->setEndsWithParent(true);
    auto& loop = platform::RunLoop::current();
    if (!m_task->launch(loop))
        return;
    const std::string marker = "READY port=";
    // Waits for the line's end, not just the marker, because output arrives in chunks and the port
    // could be cut short. "READY port=49152\n" gives 49152: atoi starts after the 11 marker
    // characters and stops at the line break.
    loop.runUntil([&] { return m_output.find('\n') != std::string::npos || m_task->hasTerminated(); },
        std::chrono::seconds(30));
    auto at = m_output.find(marker);
    if (at != std::string::npos)
        m_port = std::atoi(m_output.c_str() + at + marker.size());
}

LocalServerProcess::~LocalServerProcess()
{
    if (m_task->isRunning()) {
        m_task->closeInput();
        m_task->terminate();
        m_task->waitUntilExit(std::chrono::seconds(30));
    }
}

std::string LocalServerProcess::base() const
{
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

std::string LocalServerProcess::requestLog() const
{
    // Reading the log is neither counted nor logged by the server, so it does not shift "nth"
    // rules. A failed request returns an empty string, just like an empty log.
    httplib::Client client(base());
    if (m_tls)
        client.set_ca_cert_path(m_tls->certificate.c_str());
    auto result = client.Get("/_requests");
    return result && result->status == 200 ? result->body : std::string();
}

std::filesystem::path LocalServerProcess::programPath()
{
    return LOCAL_SERVERS_PROGRAM;
}
