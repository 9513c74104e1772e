/*
 * Asks fontconfig, on a thread started as soon as a FontSetUp is made, whether any font is listed
 * for Japanese; wait blocks for that answer. Anything that fails along the way counts as
 * installed, so only a list that definitely came back empty leads to the missing-font report.
 */
#include "app/fontsetup.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace mq {

bool japaneseFontInstalled(const QByteArray &configFile)
{
    FcConfig *config = nullptr;
    // An empty name leaves config null, so the listing uses fontconfig's current configuration; a
    // named file is loaded into a configuration of its own.
    if (!configFile.isEmpty()) {
        config = FcConfigCreate();
        if (!config || !FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(configFile.constData()), FcTrue)
            || !FcConfigBuildFonts(config)) {
            if (config)
                FcConfigDestroy(config);
            // A configuration that cannot be loaded gives true rather than a missing-font report.
            return true;
        }
    }
    FcPattern *pattern = FcPatternCreate();
    FcLangSet *ja = FcLangSetCreate();
    FcLangSetAdd(ja, reinterpret_cast<const FcChar8 *>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, ja);
    FcObjectSet *fields = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(config, pattern, fields);
    // A failed listing counts as found; only an empty list means none.
    const bool found = !fonts || fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    FcLangSetDestroy(ja);
    FcPatternDestroy(pattern);
    if (config)
        FcConfigDestroy(config);
    return found;
}

FontSetUp::FontSetUp()
{
    try {
        // FcInit failing also gives true without any listing.
        m_done = std::async(std::launch::async, [] { return FcInit() == FcFalse || japaneseFontInstalled(); });
    } catch (const std::system_error &) {
        // No thread: Qt sets fontconfig up itself at the first font.
    }
}

bool FontSetUp::wait()
{
    // get invalidates the future, so a later call, like a FontSetUp with no thread, returns true.
    return !m_done.valid() || m_done.get();
}

} // namespace mq
