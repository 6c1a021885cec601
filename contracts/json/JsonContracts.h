#pragma once

// The member tables of every registered record.

#include "json/DocumentJsonContracts.h"
#include "json/EntityJsonContracts.h"
#include "json/EnvelopeJsonContracts.h"
#include "json/FeedJsonContracts.h"
#include "json/FormJsonContracts.h"
#include "json/GroupJsonContracts.h"
#include "json/PairingJsonContracts.h"
#include "json/ResultJsonContracts.h"
#include "json/UpdateJsonContracts.h"
