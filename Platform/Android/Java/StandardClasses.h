#pragma once
// The Java runtime's own classes that the simulated runtime provides from the start.

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

// java.lang.Object, java.io.InputStream, java.io.FileInputStream, the package entry stream,
// java.io.Reader, java.io.InputStreamReader, java.io.BufferedReader, java.net.URL.
void RegisterStandardClasses(JavaClassRegistry& registry);

}  // namespace Android::Java
