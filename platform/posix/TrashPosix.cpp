/*
 * Moves a path to the trash through GIO, and tells beforehand whether GIO reports that as
 * possible. A failed move's GError is mapped to an errno, so that SystemError can build the Error
 * as for a failed system call.
 */
#include "platform/Trash.h"

#include <cerrno>

#include <gio/gio.h>

#include "platform/common/SystemError.h"

namespace platform {
namespace {

// GIO's causes as errno values, for the one place that turns errors into reasons.
int ErrnoFromGio(const GError* failure)
{
    // Error codes are numbered per domain, so the switch holds for G_IO_ERROR alone.
    if (failure->domain != G_IO_ERROR)
        return EIO;
    switch (failure->code) {
    case G_IO_ERROR_NOT_FOUND: return ENOENT;
    case G_IO_ERROR_PERMISSION_DENIED: return EACCES;
    case G_IO_ERROR_NO_SPACE: return ENOSPC;
    case G_IO_ERROR_READ_ONLY: return EROFS;
    case G_IO_ERROR_IS_DIRECTORY: return EISDIR;
    case G_IO_ERROR_BUSY: return EBUSY;
    case G_IO_ERROR_FILENAME_TOO_LONG: return ENAMETOOLONG;
    default: return ENOTSUP;  // above all G_IO_ERROR_NOT_SUPPORTED: no trash there
    }
}

}  // namespace

bool MoveToTrash(const std::string& path, Error* error)
{
    GFile* file = g_file_new_for_path(path.c_str());
    GError* failure = nullptr;
    const bool moved = g_file_trash(file, nullptr, &failure);
    g_object_unref(file);
    if (!moved) {
        // The mapping reads failure, so it is freed only afterwards.
        detail::Report(error, detail::SystemError(Action::Remove, path, ErrnoFromGio(failure)));
        g_error_free(failure);
    }
    return moved;
}

bool TrashCanTake(const std::string& path)
{
    GFile* file = g_file_new_for_path(path.c_str());
    GFileInfo* info =
        g_file_query_info(file, G_FILE_ATTRIBUTE_ACCESS_CAN_TRASH, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    g_object_unref(file);
    // A path that cannot be queried, a missing one for example, counts as one the trash cannot
    // take.
    if (!info)
        return false;
    const bool can = g_file_info_get_attribute_boolean(info, G_FILE_ATTRIBUTE_ACCESS_CAN_TRASH);
    g_object_unref(info);
    return can;
}

}  // namespace platform
