/*
 * Fills a registry with the basic Java classes: java.lang.Object is built here, and the stream,
 * reader and URL classes add themselves through their own Register functions. InputStream goes in
 * before FileInputStream, and Reader before InputStreamReader.
 */
#include "Platform/Android/Java/StandardClasses.h"

#include "Platform/Android/Java/BufferedReader.h"
#include "Platform/Android/Java/FileInputStream.h"
#include "Platform/Android/Java/InputStream.h"
#include "Platform/Android/Java/InputStreamReader.h"
#include "Platform/Android/Java/Reader.h"
#include "Platform/Android/Java/Url.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

void RegisterStandardClasses(JavaClassRegistry& registry) {
  JavaClass object("java.lang.Object", "");
  // A plain JavaInstance carrying the class name is enough, as no methods are added for it.
  object.AddConstructor({}, [](JavaArguments) { return std::make_shared<JavaInstance>("java.lang.Object"); });
  registry.Register(std::move(object));
  InputStream::Register(registry);
  FileInputStream::Register(registry);
  Reader::Register(registry);
  InputStreamReader::Register(registry);
  BufferedReader::Register(registry);
  Url::Register(registry);
}

}  // namespace Android::Java
