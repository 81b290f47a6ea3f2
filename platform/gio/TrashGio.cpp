#include "platform/Trash.h"

#include <cerrno>
#include <optional>

#include <dlfcn.h>
#include <gio/gio.h>

#include "platform/common/SystemError.h"

namespace platform {
namespace {

// GIO, with the half dozen libraries it pulls in, is loaded when the trash is first used:
// loaded at start it made the start-up some milliseconds slower, and most runs never put
// anything aside. The functions keep GIO's own types.
struct Gio {
    decltype(&g_file_new_for_path) newForPath;
    decltype(&g_file_trash) trash;
    decltype(&g_file_query_info) queryInfo;
    decltype(&g_file_info_get_attribute_boolean) attributeBoolean;
    decltype(&g_object_unref) unref;
    decltype(&g_error_free) errorFree;
    decltype(&g_io_error_quark) ioErrorQuark;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<Gio> LoadGio()
{
    void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return std::nullopt;
    Gio gio{};
    if (Resolve(library, "g_file_new_for_path", gio.newForPath) && Resolve(library, "g_file_trash", gio.trash) &&
        Resolve(library, "g_file_query_info", gio.queryInfo) &&
        Resolve(library, "g_file_info_get_attribute_boolean", gio.attributeBoolean) &&
        Resolve(library, "g_object_unref", gio.unref) && Resolve(library, "g_error_free", gio.errorFree) &&
        Resolve(library, "g_io_error_quark", gio.ioErrorQuark))
        return gio;
    ::dlclose(library);
    return std::nullopt;
}

// Null where GIO cannot be loaded: then there is no trash to use.
const Gio* TheGio()
{
    static const std::optional<Gio> gio = LoadGio();
    return gio ? &*gio : nullptr;
}

// GIO's causes as errno values, for the one place that turns errors into reasons.
int ErrnoFromGio(const Gio& gio, const GError* failure)
{
    if (failure->domain != gio.ioErrorQuark())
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

Result<void> MoveToTrash(const std::string& path)
{
    const Gio* gio = TheGio();
    if (!gio)
        return detail::SystemError(Action::Remove, path, ENOTSUP);
    GFile* file = gio->newForPath(path.c_str());
    GError* failure = nullptr;
    const bool moved = gio->trash(file, nullptr, &failure);
    gio->unref(file);
    if (moved)
        return Done();
    const int code = ErrnoFromGio(*gio, failure);
    gio->errorFree(failure);
    return detail::SystemError(Action::Remove, path, code);
}

bool TrashCanTake(const std::string& path)
{
    const Gio* gio = TheGio();
    if (!gio)
        return false;
    GFile* file = gio->newForPath(path.c_str());
    GFileInfo* info =
        gio->queryInfo(file, G_FILE_ATTRIBUTE_ACCESS_CAN_TRASH, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    gio->unref(file);
    if (!info)
        return false;
    const bool can = gio->attributeBoolean(info, G_FILE_ATTRIBUTE_ACCESS_CAN_TRASH);
    gio->unref(info);
    return can;
}

}  // namespace platform
