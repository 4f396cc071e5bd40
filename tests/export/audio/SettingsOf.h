/*
 * Reads every setting through GetSettings into zero-filled buffers of the library's sizes and
 * returns them as one value. If GetSettings does not return S_OK, a default-constructed value
 * comes back.
 */
#pragma once
// The settings an object answers through INetsoundSettings, as values.

#include "export/audio/NetsoundSettings.h"
#include "interfaces/Netsound.h"

namespace zmtest {

inline zm::netsound::NetsoundValues settingsOf(zm::INetsoundSettings* settings)
{
    char file[zm::kNetsoundFileSize] = {}, title[zm::kNetsoundTextSize] = {}, author[zm::kNetsoundTextSize] = {},
         copyright[zm::kNetsoundTextSize] = {};
    zm::netsound::NetsoundValues v;
    if (settings->GetSettings(file, title, author, copyright, &v.perfectPlay, &v.selectiveRecord, &v.audioCodec) != zm::S_OK) return {};
    v.file = file;
    v.title = title;
    v.author = author;
    v.copyright = copyright;
    return v;
}

}  // namespace zmtest
