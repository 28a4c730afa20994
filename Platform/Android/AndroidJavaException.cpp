/*
 * Builds the Java-style message while javaClass is still intact, since the base initialises before
 * javaClass_.
 */
#include "Platform/Android/AndroidJavaException.h"

namespace Android {

AndroidJavaException::AndroidJavaException(std::string javaClass, std::string detail)
    : System::Exception(detail.empty() ? javaClass : javaClass + ": " + detail), javaClass_(std::move(javaClass)) {}

}  // namespace Android
