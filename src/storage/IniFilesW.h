// The storage layer: INI files with wide names and values, and the wide file, path and
// command-line helpers the whole program uses.
#pragma once

#include "storage/CommandLine.h"
#include "storage/CustomIniFile.h"
#include "storage/DateText.h"
#include "storage/FileHelpers.h"
#include "storage/FileIO.h"
#include "storage/HashedStrings.h"
#include "storage/IniFile.h"
#include "storage/MemIniFile.h"
#include "storage/NumberText.h"
#include "storage/PathParts.h"
#include "storage/StorageErrors.h"
#include "storage/Streams.h"
#include "storage/TextConv.h"
#include "storage/WideStrings.h"
