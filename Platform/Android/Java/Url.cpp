/*
 * Parses a URL once, in the constructor, and later opens the local file it names. The constructor
 * splits the text into protocol_, filePath_ and entry_ and throws on a form it does not know.
 * OpenStream works from those fields alone and makes the file system checks for packages, so a URL
 * to a missing package can be built and fails only when opened.
 */
#include "Platform/Android/Java/Url.h"

#include <sys/stat.h>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/Java/FileInputStream.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

namespace {

[[noreturn]] void Malformed(const std::string& detail) {
  throw AndroidJavaException("java.net.MalformedURLException", detail);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An incomplete or invalid escape stays as written, such as "%2" or "%zz". Text is decoded once
// only: "%2520" becomes "%20", not a space.
std::string Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The protocol of a URL text, or empty when it has none.
std::string ProtocolOf(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isAlpha(text[0])) return {};
  // A character outside the allowed set before the first colon means no protocol, as the slash
  // does in "a/b:c".
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = text[i];
    if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
  }
  // Lowercased so that "FILE:" and "Jar:" match the constructor's comparisons.
  return Lower(text.substr(0, colon));
}

// The local path of a "file:" URL.
std::string FilePath(std::string_view text) {
  // Callers have already found a protocol with ProtocolOf, so the colon is there.
  std::string_view rest = text.substr(text.find(':') + 1);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const auto slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && Lower(host) != "localhost")
      throw AndroidJavaException("java.net.UnknownHostException", std::string(host));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  return Decode(rest);
}

// Leading, trailing and doubled slashes all produce an empty part and are refused. The name
// arrives already decoded, so "%2e%2e" is caught as "..".
bool IsEntryName(std::string_view entry) {
  if (entry.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    const auto slash = entry.find('/', start);
    // For the last part slash is npos; the count is then huge and substr cuts it to what remains.
    const auto part = entry.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

Url::Url(std::string text) : JavaInstance("java.net.URL"), text_(std::move(text)) {
  protocol_ = ProtocolOf(text_);
  if (protocol_.empty()) Malformed("no protocol: " + text_);
  if (protocol_ == "file") {
    filePath_ = FilePath(text_);
    return;
  }
  if (protocol_ != "jar") Malformed("unknown protocol: " + protocol_);
  // Four is the length of "jar:", which is the same in any letter case.
  const std::string_view inner = std::string_view(text_).substr(4);
  // The split comes before decoding, so an escaped "%21/" in the package path is not taken for the
  // separator.
  const auto separator = inner.find("!/");
  if (separator == std::string_view::npos) Malformed("no !/ in spec");
  const std::string_view packageUrl = inner.substr(0, separator);
  const std::string innerProtocol = ProtocolOf(packageUrl);
  if (innerProtocol.empty()) Malformed("no protocol: " + std::string(packageUrl));
  if (innerProtocol != "file") Malformed("unknown protocol: " + innerProtocol);
  filePath_ = FilePath(packageUrl);
  // The entry may be empty here; OpenStream then reports it as not found.
  entry_ = Decode(inner.substr(separator + 2));
}

std::shared_ptr<InputStream> Url::OpenStream() const {
  if (protocol_ == "file") return std::make_shared<FileInputStream>("java.io.FileInputStream", filePath_);
  struct stat st {};
  if (::stat(filePath_.c_str(), &st) != 0)
    throw AndroidJavaException("java.io.FileNotFoundException", filePath_ + " (No such file or directory)");
  if (!S_ISDIR(st.st_mode))
    throw AndroidJavaException("java.util.zip.ZipException",
                               "this runtime keeps packages as directories, not as zip files: " + filePath_);
  const auto notFound = [&] {
    return AndroidJavaException("java.io.FileNotFoundException", "JAR entry " + entry_ + " not found in " + filePath_);
  };
  // Must precede the join below, because a ".." part would let the path leave the package
  // directory.
  if (!IsEntryName(entry_)) throw notFound();
  const std::string path = filePath_ + "/" + entry_;
  // st is read only after stat succeeds. A directory inside the package counts as not found, since
  // only regular files are opened.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw notFound();
  return std::make_shared<FileInputStream>(FileInputStream::PackageEntryClassName, path);
}

void Url::Register(JavaClassRegistry& registry) {
  JavaClass cls("java.net.URL");
  cls.AddConstructor({JavaTypeRef::String()}, [](JavaArguments args) -> std::shared_ptr<JavaInstance> {
    const auto* text = args[0].AsString();
    // Malformed does not return, so text can be dereferenced below.
    if (!text) Malformed("");
    return std::make_shared<Url>(*text);
  });
  cls.AddMethodOf<Url>("openStream", {}, JavaTypeRef::Object("java.io.InputStream"),
                       [](Url& self, JavaArguments) { return JavaValue(std::shared_ptr<JavaInstance>(self.OpenStream())); });
  cls.AddMethodOf<Url>("getProtocol", {}, JavaTypeRef::String(),
                       [](Url& self, JavaArguments) { return JavaValue(self.Protocol()); });
  cls.AddMethodOf<Url>("toString", {}, JavaTypeRef::String(),
                       [](Url& self, JavaArguments) { return JavaValue(self.Text()); });
  registry.Register(std::move(cls));
}

}  // namespace Android::Java
