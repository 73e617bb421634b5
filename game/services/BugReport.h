// The player's way to file a bug: the settings panel's button (and F12 in the window) asks the
// program to write a report of the last two minutes and shows where it went. The program
// supplies the writer; a run without one (a test world) shows that none could be written.
#pragma once

#include <functional>
#include <string>

class BugReport {
  public:
    static constexpr const char* kSaved = "问题报告已保存：";
    static constexpr const char* kNotSaved = "问题报告未能保存";

    // Writes the report and returns where it is, as the player is shown it (the name of its
    // files in the data folder), or empty when it could not be written.
    static std::function<std::string()> writer;

    // Writes a report and tells the player where it is (or that it could not be written).
    static void Request();
};
