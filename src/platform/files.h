#pragma once
// Files and folders, one header per service: what a path names, a file's last-write time, the
// photo file, folder listings, and the read stream. One include for code that uses them all.

#include "platform/file_id.h"
#include "platform/file_instant.h"
#include "platform/folder_search.h"
#include "platform/path_kind.h"
#include "platform/photo_file.h"
#include "platform/read_stream.h"
// Users of files.h have long had the date-time types with it.
#include "platform/datetime.h"
