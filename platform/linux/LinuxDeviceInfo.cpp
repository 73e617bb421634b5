/*
 * Answers questions about the machine from small system files, the environment and the statvfs and
 * uname calls, and returns each answer as text. A missing file, an unset variable or a failed
 * statvfs or uname gives an empty string. Hardware and memory files are looked up under sysRoot_,
 * while the stored identifier and the storage size depend on dataDir_. Nothing is cached, so each
 * call reads its source again.
 */
#include "platform/linux/LinuxDeviceInfo.h"

#include <fmt/format.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace platform {

namespace {
std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // base() of the reverse iterator points just past the last non-space character, so that
    // character is kept.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

std::string RandomIdentifier() {
    std::random_device device;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[hex(device)];
    return id;
}
}  // namespace

LinuxDeviceInfo::LinuxDeviceInfo(std::filesystem::path dataDir, std::filesystem::path sysRoot)
    : dataDir_(std::move(dataDir)), sysRoot_(std::move(sysRoot)) {}

std::string LinuxDeviceInfo::ReadFirstLine(const std::filesystem::path& relative) const {
    std::ifstream in(sysRoot_ / relative);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    return Trim(line);
}

std::string LinuxDeviceInfo::UniqueId() {
    std::filesystem::path file = dataDir_ / "device-id";
    std::ifstream in(file);
    std::string id;
    // A blank first line counts as no identifier, and a new one then overwrites the file.
    if (in && std::getline(in, id) && !Trim(id).empty()) return Trim(id);
    id = RandomIdentifier();
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    std::ofstream out(file, std::ios::trunc);
    out << id << '\n';
    // If the file cannot be opened, the new identifier is withheld, as the next call would make a
    // different one.
    return out ? id : "";
}

std::string LinuxDeviceInfo::Locale() {
    // LC_ALL overrides LC_MESSAGES, which overrides LANG; a variable set to nothing counts as
    // unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return "";
}

std::string LinuxDeviceInfo::CountryFromLocale(const std::string& locale) {
    size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return "";
    size_t end = locale.find_first_of(".@", underscore);
    // For "zh_CN.UTF-8" the underscore is at 2 and the dot at 5, so this takes 2 characters from
    // 3: "CN".
    return locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
}

std::string LinuxDeviceInfo::LanguageFromLocale(const std::string& locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX") return "";
    size_t end = locale.find_first_of("_.@");
    return locale.substr(0, end);
}

std::string LinuxDeviceInfo::CountryCode() {
    return CountryFromLocale(Locale());
}
std::string LinuxDeviceInfo::SystemLanguage() {
    return LanguageFromLocale(Locale());
}
std::string LinuxDeviceInfo::Brand() {
    return ReadFirstLine("sys/class/dmi/id/sys_vendor");
}
std::string LinuxDeviceInfo::Model() {
    return ReadFirstLine("sys/class/dmi/id/product_name");
}

std::string LinuxDeviceInfo::FormatBytes(unsigned long long bytes) {
    double gb = static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0);
    if (gb >= 1.0) return fmt::format("{:.1f} GB", gb);
    return fmt::format("{:.0f} MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

std::string LinuxDeviceInfo::RamInfo() {
    std::ifstream in(sysRoot_ / "proc/meminfo");
    std::string key;
    unsigned long long kb = 0;
    std::string unit;
    // Fields are read in threes, so this relies on every line up to MemTotal having a unit.
    while (in >> key >> kb >> unit)
        if (key == "MemTotal:") return FormatBytes(kb * 1024ull);
    return "";
}

std::string LinuxDeviceInfo::RomInfo() {
    struct statvfs fs {};
    // The data folder may not exist until UniqueId has made it.
    std::filesystem::path probe = std::filesystem::exists(dataDir_) ? dataDir_ : std::filesystem::path("/");
    if (statvfs(probe.c_str(), &fs) != 0) return "";
    // f_blocks counts units of f_frsize bytes and covers the whole file system, not its free
    // space.
    return FormatBytes(static_cast<unsigned long long>(fs.f_blocks) * fs.f_frsize);
}

std::string LinuxDeviceInfo::OsVersion() {
    struct utsname name {};
    if (uname(&name) != 0) return "";
    return name.release;
}

}  // namespace platform
