/*
 * Finds the running program through Linux's /proc, and takes the data directory and version from
 * macros that a build may override.
 */
#include "platform/paths.h"

#include <unistd.h>

#include <climits>

#include "platform/variant.h"

#ifndef KALDIMO_DATA_DIR
#define KALDIMO_DATA_DIR "/usr/local/share/kaldimo"
#endif
#ifndef KALDIMO_VERSION
#define KALDIMO_VERSION "2.0.0"
#endif

namespace platform {

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

std::string_view DirectoryPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string ProgramDirectory() {
  char buffer[PATH_MAX];
  // readlink writes no terminator, so n alone gives the length; a failure or an empty result
  // yields "".
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(DirectoryPart(std::string_view(buffer, static_cast<std::size_t>(n))));
}

std::string DataDirectory() { return WithSlash(KALDIMO_DATA_DIR); }

std::string VersionText() {
  std::string text = "KALDIMO 2.0 (build " KALDIMO_VERSION ", ";
  text += Variant::kRealName;
#if defined(__clang__)
  // Clang defines __GNUC__ as well, so it has to be tested first or it would be reported as g++.
  text += ", clang " __clang_version__;
#elif defined(__GNUC__)
  text += ", g++ " __VERSION__;
#endif
  text += ")";
  return text;
}

}  // namespace platform
