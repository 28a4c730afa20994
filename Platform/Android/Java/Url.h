#pragma once
// java.net.URL, for the URLs the application opens as streams.
//
// Known protocols:
// - "jar:{file URL}!/{entry}": an entry of a package file. This stand-in keeps the
//   application package as a directory at the package's path (the engine's data path on
//   Android, see Engine/Application.h), so "jar:file:///data/app/base.apk!/assets/a.json"
//   opens the file "/data/app/base.apk/assets/a.json". Entry names are matched as a zip
//   matches them: a name with an empty, "." or ".." part names no entry.
// - "file:{path}" (also "file://{path}" and "file://localhost{path}"): a local file.
// Any other protocol is refused as Java refuses a protocol it has no handler for:
// "java.net.MalformedURLException: unknown protocol: http". Escapes ("%20") in paths are
// decoded.
//
// Java methods: URL(String), openStream() (java.io.FileNotFoundException for a missing
// file or entry), getProtocol(), toString().

#include <memory>
#include <string>

#include "Platform/Android/Java/InputStream.h"
#include "Platform/Android/JavaInstance.h"

namespace Android::Java {

class Url : public JavaInstance {
 public:
  // Parses the URL; a malformed or unknown one throws java.net.MalformedURLException.
  explicit Url(std::string text);

  const std::string& Text() const { return text_; }
  const std::string& Protocol() const { return protocol_; }
  std::shared_ptr<InputStream> OpenStream() const;

  static void Register(JavaClassRegistry& registry);

 private:
  std::string text_;
  std::string protocol_;
  // The local file: the package for "jar:", the file itself for "file:".
  std::string filePath_;
  // The entry inside the package ("assets/a.json"); empty for "file:".
  std::string entry_;
};

}  // namespace Android::Java
