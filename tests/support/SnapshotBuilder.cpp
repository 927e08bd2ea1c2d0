#include "SnapshotBuilder.h"

SnapshotBuilder::SnapshotBuilder() : mProperties(new Properties()) {}
