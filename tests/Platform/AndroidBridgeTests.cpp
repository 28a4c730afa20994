/*
 * Tests the bridge through which C++ code creates and calls simulated Java objects by class name
 * and signature. The first tests register small classes of their own and check lookup, inheritance
 * and reference counting. The next open URLs into a package and read the streams byte by byte or
 * in blocks, and the last put Java readers on top of such streams, so each group rests on the one
 * before. Java errors reach C++ as AndroidJavaException, and their messages are compared word for
 * word.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/AndroidJavaObject.h"
#include "Platform/Android/Java/FileInputStream.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaRuntime.h"
#include "tests/Support/TempDirectory.h"

namespace {

using Android::AndroidJavaClass;
using Android::AndroidJavaException;
using Android::AndroidJavaObject;
using Android::JavaArguments;
using Android::JavaByteArray;
using Android::JavaTypeRef;
using Android::JavaValue;

// The Java message of what `action` throws through the bridge, or "" when it throws nothing.
std::string JavaFailure(const std::function<void()>& action) {
  // Only the bridge's own exception is caught. Any other type escapes and fails the test, so it
  // cannot be mistaken for a Java error.
  try {
    action();
  } catch (const AndroidJavaException& e) {
    return e.Message();
  }
  return "";
}

// Creates the missing parent directories first. The file is written in binary mode so that line
// ends and ill-formed UTF-8 reach the readers byte for byte.
void WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// ---- Classes and methods -------------------------------------------------------------------

struct Counter : Android::JavaInstance {
  // The class name is a parameter so that the same C++ type can also stand for an instance of the
  // Java subclass LoudCounter.
  explicit Counter(std::int32_t start, std::string className = "com.velmarin.test.Counter")
      : JavaInstance(std::move(className)), value(start) {}
  std::int32_t value;
};

class BridgeRegistry : public ::testing::Test {
 protected:
  // Runs once for the whole suite, since the registry is shared by the process. The tests may rely
  // on the classes but must create their own instances.
  static void SetUpTestSuite() {
    auto& registry = Android::JavaClassRegistry::Instance();
    Android::JavaClass counter("com.velmarin.test.Counter");
    // The argument is read without a check because a constructor is chosen by its signature: a
    // call with a string instead of an int fails before it gets here.
    counter.AddConstructor({JavaTypeRef::Int()}, [](JavaArguments args) -> std::shared_ptr<Android::JavaInstance> {
      return std::make_shared<Counter>(args[0].AsInt());
    });
    counter.AddMethodOf<Counter>("add", {JavaTypeRef::Int()}, JavaTypeRef::Int(), [](Counter& self, JavaArguments args) {
      self.value += args[0].AsInt();
      return JavaValue(self.value);
    });
    // The parameter is declared by class, so the bridge turns away an unrelated object before the
    // cast. An instance of a subclass passes, and its value is added to this one's.
    counter.AddMethodOf<Counter>("absorb", {JavaTypeRef::Object("com.velmarin.test.Counter")}, JavaTypeRef::Int(),
                                 [](Counter& self, JavaArguments args) {
                                   self.value += std::dynamic_pointer_cast<Counter>(args[0].AsObject())->value;
                                   return JavaValue(self.value);
                                 });
    counter.AddStaticMethod("twice", {JavaTypeRef::Long()}, JavaTypeRef::Long(),
                            [](JavaArguments args) { return JavaValue(args[0].AsLong() * 2); });
    registry.Register(std::move(counter));
    // The second name is the superclass. This class declares only a constructor, so its methods
    // have to be found in Counter, and it starts at 100 to make its results easy to tell apart.
    Android::JavaClass loud("com.velmarin.test.LoudCounter", "com.velmarin.test.Counter");
    loud.AddConstructor({}, [](JavaArguments) -> std::shared_ptr<Android::JavaInstance> {
      return std::make_shared<Counter>(100, "com.velmarin.test.LoudCounter");
    });
    registry.Register(std::move(loud));
  }
};

// Creating an object and merely referring to a class fail alike, with the dotted name in the
// message.
TEST_F(BridgeRegistry, UnknownClassesAreJavaClassNotFound) {
  EXPECT_EQ(JavaFailure([] { AndroidJavaObject missing("com.example.Missing"); }),
            "java.lang.ClassNotFoundException: com.example.Missing");
  EXPECT_EQ(JavaFailure([] { AndroidJavaClass missing("com.example.Missing"); }),
            "java.lang.ClassNotFoundException: com.example.Missing");
}

TEST_F(BridgeRegistry, UnknownMethodsNameTheirSignature) {
  AndroidJavaObject counter("com.velmarin.test.Counter", 1);
  const struct {
    std::function<void()> call;
    std::string message;
  } cases[] = {
      {[&] { counter.Call<std::int32_t>("nope"); },
       "java.lang.NoSuchMethodError: no non-static method \"Lcom/velmarin/test/Counter;.nope()I\""},
      // The result type is part of the signature.
      {[&] { counter.Call<std::string>("add", 1); },
       "java.lang.NoSuchMethodError: no non-static method \"Lcom/velmarin/test/Counter;.add(I)Ljava/lang/String;\""},
      // A long is not an int.
      {[&] { counter.Call<std::int32_t>("add", std::int64_t{1}); },
       "java.lang.NoSuchMethodError: no non-static method \"Lcom/velmarin/test/Counter;.add(J)I\""},
      {[] { AndroidJavaObject bad("com.velmarin.test.Counter", "x"); },
       "java.lang.NoSuchMethodError: no non-static method \"Lcom/velmarin/test/Counter;.<init>(Ljava/lang/String;)V\""},
      {[] { AndroidJavaClass("com.velmarin.test.Counter").CallStatic<std::int32_t>("twice", 2); },
       "java.lang.NoSuchMethodError: no static method \"Lcom/velmarin/test/Counter;.twice(I)I\""},
      {[] { AndroidJavaObject abstractStream("java.io.InputStream"); },
       "java.lang.InstantiationException: java.io.InputStream"},
  };
  for (const auto& c : cases) EXPECT_EQ(JavaFailure(c.call), c.message);
}

// The values build on each other: loud starts at 100 and becomes 105, then counter, which starts
// at 1, absorbs it and becomes 106. The order of these lines matters.
TEST_F(BridgeRegistry, CallsResolveThroughSuperclassesAndArgumentClasses) {
  AndroidJavaObject counter("com.velmarin.test.Counter", 1);
  AndroidJavaObject loud("com/velmarin/test/LoudCounter");  // JNI-style names work too
  EXPECT_EQ(loud.Call<std::int32_t>("add", 5), 105);         // inherited method
  EXPECT_EQ(counter.Call<std::int32_t>("absorb", loud), 106);  // a subclass fits its superclass
  EXPECT_EQ(AndroidJavaClass("com.velmarin.test.Counter").CallStatic<std::int64_t>("twice", std::int64_t{21}), 42);
  // A static method can also be called through an instance, and is looked up in that object's
  // class.
  EXPECT_EQ(counter.CallStatic<std::int64_t>("twice", std::int64_t{4}), 8);

  // A URL is no Counter, so lookup fails, and the message names the class of the argument given,
  // not the one declared.
  AndroidJavaObject url("java.net.URL", "file:///x");
  EXPECT_EQ(JavaFailure([&] { counter.Call<std::int32_t>("absorb", url); }),
            "java.lang.NoSuchMethodError: no non-static method \"Lcom/velmarin/test/Counter;.absorb(Ljava/net/URL;)I\"");
}

TEST_F(BridgeRegistry, ReferencesAreCountedUntilDisposed) {
  // The count covers the whole process, so the test compares with the value at its start instead
  // of with zero.
  const auto before = Android::JavaRuntime::LiveReferenceCount();
  {
    AndroidJavaObject counter("com.velmarin.test.Counter", 1);
    // A move hands over the one reference: the source becomes null and the count stays one above
    // the start.
    AndroidJavaObject moved = std::move(counter);
    EXPECT_TRUE(counter.IsNull());
    EXPECT_EQ(Android::JavaRuntime::LiveReferenceCount(), before + 1);
    moved.Dispose();
    // A second Dispose must do nothing. If it released again, the count would fall below its
    // starting value.
    moved.Dispose();
    EXPECT_EQ(Android::JavaRuntime::LiveReferenceCount(), before);
    EXPECT_THROW(moved.Call<std::int32_t>("add", 1), System::NullReferenceException);
    // This one is never disposed by hand, so its destructor has to give the reference back at the
    // end of the block.
    AndroidJavaObject dropped("com.velmarin.test.Counter", 2);
  }
  EXPECT_EQ(Android::JavaRuntime::LiveReferenceCount(), before);
}

// ---- java.net.URL and the package ------------------------------------------------------------

class BridgeFiles : public ::testing::Test {
 protected:
  // The package is a plain directory named like an archive, with its entries as files below it.
  // The file outside.txt lies beyond that directory and is there to be opened by a file URL.
  void SetUp() override {
    package_ = (temp_.Path() / "app" / "base.apk").string();
    WriteFile(std::filesystem::path(package_) / "assets" / "a.txt", "abc");
    WriteFile(std::filesystem::path(package_) / "assets" / "with space.txt", "spaced");
    WriteFile(temp_.Path() / "outside.txt", "secret");
  }
  std::string Asset(const std::string& entry) const { return "jar:file://" + package_ + "!/" + entry; }

  // Everything the stream gives, read byte by byte.
  static std::string Drain(const AndroidJavaObject& stream) {
    // Java's read gives a byte as an int, or -1 at the end. The value is kept as an int until
    // after that comparison; as a signed char, a 0xFF byte would look like the end.
    std::string text;
    for (std::int32_t b; (b = stream.Call<std::int32_t>("read")) != -1;) text += static_cast<char>(b);
    return text;
  }

  Velmarin::Testing::TempDirectory temp_;
  std::string package_;
};

TEST_F(BridgeFiles, UrlsOpenPackageEntriesAndFiles) {
  const struct {
    std::string spec;
    std::string content;
  } cases[] = {
      {Asset("assets/a.txt"), "abc"},
      {Asset("assets/with%20space.txt"), "spaced"},
      {"file://" + (temp_.Path() / "outside.txt").string(), "secret"},
      {"file:" + (temp_.Path() / "outside.txt").string(), "secret"},
  };
  for (const auto& c : cases) {
    AndroidJavaObject url("java.net.URL", c.spec);
    AndroidJavaObject stream = url.Call<AndroidJavaObject>("openStream");
    ASSERT_TRUE(stream) << c.spec;
    EXPECT_EQ(Drain(stream), c.content) << c.spec;
  }
}

TEST_F(BridgeFiles, UrlsRefuseWhatTheyCannotOpen) {
  const struct {
    std::string spec;
    std::string message;
  } cases[] = {
      {Asset("assets/missing.txt"),
       "java.io.FileNotFoundException: JAR entry assets/missing.txt not found in " + package_},
      // Entry names are matched, never walked: nothing outside the package is reachable.
      {Asset("assets/../../outside.txt"),
       "java.io.FileNotFoundException: JAR entry assets/../../outside.txt not found in " + package_},
      {Asset("assets"), "java.io.FileNotFoundException: JAR entry assets not found in " + package_},
      {"jar:file:///nonexistent/base.apk!/assets/a.txt",
       "java.io.FileNotFoundException: /nonexistent/base.apk (No such file or directory)"},
      {"http://example.com/a.txt", "java.net.MalformedURLException: unknown protocol: http"},
      {"jar:http://example.com/a.apk!/assets/a.txt", "java.net.MalformedURLException: unknown protocol: http"},
      {"jar:file:///a.apk/assets/a.txt", "java.net.MalformedURLException: no !/ in spec"},
      {"/data/app/base.apk", "java.net.MalformedURLException: no protocol: /data/app/base.apk"},
  };
  for (const auto& c : cases) {
    // Creating the URL and opening it share one action, so the table holds for errors from either
    // step and does not say which of them throws.
    EXPECT_EQ(JavaFailure([&] {
                AndroidJavaObject url("java.net.URL", c.spec);
                url.Call<AndroidJavaObject>("openStream");
              }),
              c.message)
        << c.spec;
  }
}

TEST_F(BridgeFiles, StreamsFillTheCallersArrayInBoundedReads) {
  // Three full blocks and 5 bytes more, so one read cannot deliver everything and the last one
  // comes up short.
  const std::string big(3 * Android::Java::FileInputStream::MaximumReadLength + 5, 'q');
  WriteFile(std::filesystem::path(package_) / "assets" / "big.bin", big);
  AndroidJavaObject url("java.net.URL", Asset("assets/big.bin"));
  AndroidJavaObject stream = url.Call<AndroidJavaObject>("openStream");
  const auto size = static_cast<std::int32_t>(big.size());
  EXPECT_EQ(stream.Call<std::int32_t>("available"), size);

  JavaByteArray buffer(big.size());
  const std::int32_t first = stream.Call<std::int32_t>("read", buffer, 0, size);
  EXPECT_EQ(first, Android::Java::FileInputStream::MaximumReadLength);  // fewer than asked, as streams may
  EXPECT_EQ(buffer.Bytes()[0], 'q');                                   // written into the shared array
  // The first byte after the part read is still zero, so the stream wrote no further than the
  // count it returned.
  EXPECT_EQ(buffer.Bytes()[static_cast<std::size_t>(first)], 0);
  EXPECT_EQ(stream.Call<std::int32_t>("available"), size - first);

  // Offset size - 1 with a length of 2 ends one past the array. The refused read must not consume
  // anything, since the total below still has to come to the full size.
  EXPECT_EQ(JavaFailure([&] { stream.Call<std::int32_t>("read", buffer, size - 1, 2); }),
            "java.lang.IndexOutOfBoundsException: Range [" + std::to_string(size - 1) + ", " +
                std::to_string(size - 1) + " + 2) out of bounds for length " + std::to_string(size));
  std::int32_t total = first;
  // Each read starts again at offset 0 and overwrites the last, because only the counts matter
  // here. After the first block, two full blocks and the 5 bytes remain, and then -1 ends the
  // loop.
  for (std::int32_t n; (n = stream.Call<std::int32_t>("read", buffer, 0, size)) != -1;) total += n;
  EXPECT_EQ(total, size);
  // The end is lasting: reading once more gives -1 again.
  EXPECT_EQ(stream.Call<std::int32_t>("read"), -1);
}

// ---- Readers -------------------------------------------------------------------------------

class BridgeReaders : public BridgeFiles {
 protected:
  // Each call rewrites the same entry and replaces the two handles. The stream is kept in a member
  // so that a test can still reach it after the reader is made.
  AndroidJavaObject OpenReader(const std::string& content) {
    WriteFile(std::filesystem::path(package_) / "assets" / "text.txt", content);
    url_ = AndroidJavaObject("java.net.URL", Asset("assets/text.txt"));
    stream_ = url_.Call<AndroidJavaObject>("openStream");
    return AndroidJavaObject("java.io.InputStreamReader", stream_);
  }
  // The handle from OpenReader is a temporary that is gone once the buffered reader exists, so
  // that reader must hold on to its source itself. An empty optional marks the end, while an empty
  // line is a present but empty string, so blank lines do not stop the loop.
  std::vector<std::string> Lines(const std::string& content) {
    AndroidJavaObject buffered("java.io.BufferedReader", OpenReader(content));
    std::vector<std::string> lines;
    while (auto line = buffered.Call<std::optional<std::string>>("readLine")) lines.push_back(*line);
    return lines;
  }
  AndroidJavaObject url_;
  AndroidJavaObject stream_;
};

// Each result is one UTF-16 unit or -1. C3 A9 becomes E9. The four-byte sequence is U+1F600, above
// FFFF, so it takes two reads: D83D, then DE00. In the ill-formed case only the C3 is replaced,
// and the "(" after it must survive as a character of its own.
TEST_F(BridgeReaders, InputStreamReaderDecodesUtf8IntoUtf16Units) {
  const struct {
    std::string bytes;
    std::vector<std::int32_t> units;
  } cases[] = {
      {"a\xC3\xA9", {'a', 0xE9}},
      {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},  // one code point, two units
      {"\xEF\xBB\xBFx", {0xFEFF, 'x'}},        // the byte-order mark is a character to Java
      {"\xC3(", {0xFFFD, '('}},                // ill-formed: one replacement
      {"\xE2\x82", {0xFFFD}},                  // truncated at the end
  };
  for (const auto& c : cases) {
    AndroidJavaObject reader = OpenReader(c.bytes);
    std::vector<std::int32_t> units;
    for (std::int32_t u; (u = reader.Call<std::int32_t>("read")) != -1;) units.push_back(u);
    EXPECT_EQ(units, c.units) << c.bytes;
  }
  // This uses the stream left over from the last table row, already read to its end. That does no
  // harm, because the encoding name is refused whatever the stream holds.
  EXPECT_EQ(JavaFailure([&] { AndroidJavaObject("java.io.InputStreamReader", stream_, "ISO-8859-1"); }),
            "java.io.UnsupportedEncodingException: ISO-8859-1");
  EXPECT_EQ(JavaFailure([] { AndroidJavaObject("java.io.InputStreamReader", nullptr); }),
            "java.lang.NullPointerException");
}

// A line end closes a line and does not open another, so "\n\n" gives two empty lines, not three,
// and empty content gives none. In the last row 8191 characters and the "\r" make 8192. The reader
// has to remember that "\r" across the refill, or the "\n" would count as an extra empty line
// before "y".
TEST_F(BridgeReaders, BufferedReaderSplitsLinesAtEveryLineEnd) {
  using Lines_ = std::vector<std::string>;
  const std::string longLine(8191, 'x');  // its "\r" ends the reader's first buffer, the "\n" starts the next
  const struct {
    std::string content;
    Lines_ lines;
  } cases[] = {
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"\n\n", {"", ""}},
      {"", {}},
      {"caf\xC3\xA9\n", {"caf\xC3\xA9"}},
      {longLine + "\r\ny", {longLine, "y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.content), c.lines);
}

}  // namespace
