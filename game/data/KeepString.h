// Names of the keys the game keeps in the settings store.
#pragma once

#include <string>

class KeepString {
  public:
    static inline const std::string keepStr = "playGameDatekeepStr";       // the save record (Date)
    static inline const std::string heroInforStr = "heroInforString";      // board prices (MyHeros)
    static inline const std::string gridInforStr = "gridInforString";      // board tiles (GridInfors)
    static inline const std::string heroUpStr = "heroUpString";            // + level: heroes bought at it
    static inline const std::string heroUpThreeStr = "heroUpThreeString";  // last three-level video
    static inline const std::string signNumStr = "signNumString";          // sign-in days claimed
    static inline const std::string signTimeStr = "SignTimeString";        // last sign-in claim
    static inline const std::string shopStr = "ShopString";  // shop video keys, with date and item id
    // + a sequence number: a telemetry report not yet accepted by the server. These belong to the
    // device rather than the player's game: a first launch keeps them.
    static inline const std::string telemetryQueueStr = "telemetryQueue.";
    // The numbering of telemetry report ids: "<hex stamp of the first> <count so far>". Like the
    // kept reports it belongs to the device.
    static inline const std::string telemetrySerialStr = "telemetrySerial";

    // The device's telemetry keys: kept reports and the numbering of their ids.
    static bool IsTelemetryKey(const std::string& key) {
        return IsKeptReportKey(key) || key == telemetrySerialStr;
    }
    static bool IsKeptReportKey(const std::string& key) { return key.rfind(telemetryQueueStr, 0) == 0; }
};
