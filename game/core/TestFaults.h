// Faults a test build plants on purpose, so the crash capture can be checked end to end: with
// RINGFIRE_FAULT=merge:3 in the environment the third merge of the run aborts the game. Only
// builds configured with RINGFIRE_TEST_FAULTS have them; elsewhere Reached does nothing.
#pragma once

namespace TestFaults {

enum class Site { Merge };

// Counts a pass through the site and aborts when the planted fault's count is reached.
void Reached(Site site);

}  // namespace TestFaults
