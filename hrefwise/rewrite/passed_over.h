// Why processing passed a file of a handled type over, and the log line that names it.
// Each reason is the system's own text, shown in the log, the command line's output and
// its standard error.
#pragma once

#include <string>
#include <string_view>

namespace hrefwise::rewrite {

inline constexpr std::string_view kReasonEmpty = "empty file";
inline constexpr std::string_view kReasonChangedSinceScan = "changed since the scan";
inline constexpr std::string_view kReasonChangedSincePlan = "changed since the plan";
inline constexpr std::string_view kReasonInUse = "in use by another run";
inline constexpr std::string_view kReasonHeldOpen = "in use by another program";
inline constexpr std::string_view kReasonUnreadable = "cannot be read";
inline constexpr std::string_view kReasonBackupNameTooLong = "backup name too long";
inline constexpr std::string_view kReasonBackupNameIsAFolder = "backup name is a folder";
inline constexpr std::string_view kReasonBackupNameIsAnothers =
    "backup name is another file's backup";
inline constexpr std::string_view kReasonFolderRefusesTemporary =
    "folder refuses the temporary file";
inline constexpr std::string_view kReasonOwnerNotKept = "owner cannot be kept";
inline constexpr std::string_view kReasonNotWritable = "cannot be written";
inline constexpr std::string_view kReasonLinkLeavesList = "is a link to a file outside the list";
inline constexpr std::string_view kReasonLinkToOtherFolder = "is a link to a file in another folder";

// "\"<path>\": <reason>"
std::string PassedOverLogLine(std::string_view path, std::string_view reason);

}  // namespace hrefwise::rewrite
