// The product's version, shared by the version resources of both DLLs.
#pragma once

#define VEXA_VERSION_NUMBERS 3, 0, 0, 1
#define VEXA_VERSION_TEXT "3.0.0.1"
#define VEXA_COMPANY_NAME "Kelvar Audio"
#define VEXA_PRODUCT_NAME "VexaAudio"
#define VEXA_COPYRIGHT "Copyright (C) Kelvar Audio"
