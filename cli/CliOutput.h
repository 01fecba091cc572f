// zorevik-cal's standard output: every byte of every mode goes through here,
// so that a write that fails (a full disk, a closed pipe, a closed stream)
// ends the run at once with status 2 and one line on stderr.
#pragma once

#include <string_view>

// Run first: a closed stdout stays closed (no file opened later can take its
// place), and a closed pipe shows as a failed write instead of a signal.
void PrepareStdout();
// Writes the bytes; on failure says so and exits with status 2.
void WriteStdout(std::string_view bytes);
// Sends on what stdio holds, as each answer of a stream is complete; on
// failure as above.
void FlushStdout();
// The run's status once its output is all out: `status`, or 2 (said on
// stderr) when the last of it could not be written.
int FinishStdout(int status);
