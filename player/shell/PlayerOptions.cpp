/*
 * Moves the player's options between the viewing control and an INI settings store. A fixed table
 * ties each options-window box to a control property and a settings key. restore reads the Options
 * group into the control's properties in controlOrder, each falling back to the property's current
 * value, and returns the two toggles, the folder key and the screen-clamped positions. save reads
 * the same properties back, writes them with the rest, and syncs.
 */
#include "player/shell/PlayerOptions.h"

#include "interfaces/Zelmarin.h"
#include "platform/ui/RecentFile.h"
#include "player/shell/PlayerTexts.h"
#include "player/shell/WindowLayout.h"

#include <QSettings>
#include <QSize>
#include <cstring>
#include <memory>

namespace zm::player {

namespace D = ZelmarinDispId;

const std::array<const char*, WindowPositions::kCount> WindowPositions::kKeys{
    "MainTop", "MainLeft", "OptionsTop", "OptionsLeft", "BookmarkTop", "BookmarkLeft", "BookmarkWidth", "BookmarkHeight"};

int& WindowPositions::operator[](const char* key)
{
    // A key not in kKeys returns the first slot, MainTop's value.
    for (int i = 0; i < kCount; ++i)
        if (std::strcmp(kKeys[i], key) == 0) return values[i];
    return values[0];
}

const std::array<OptionEntry, 12>& PlayerOptions::table()
{
    // Box 10's key is "12". Keys "7", "10" and "11" in the same group hold the BookInsert toggle,
    // the AwOnTop toggle and the folder key, so from box 10 on the box index and the key differ.
    static const std::array<OptionEntry, 12> t{{
        {0, D::ShowControls, "0", "Show Co&ntrol Panel"},
        {1, D::ShowIndicator, "1", "Show &Indicator"},
        {2, D::ShowPositionControls, "2", "Show &Position Control"},
        {3, D::ShowTracker, "3", "Show &Tracker Bar"},
        {4, D::ShowDescription, "4", "Show &Description Panel"},
        {5, D::AutoRewind, "5", "A&uto Rewind When Play to End"},
        {6, D::PauseOnClick, "6", "Pause &Video On Click"},
        {7, 0, "7", "&Add a bookmark to the following folder "},
        {8, D::ShowEffectBar, "8", "Show &Effect Control Button"},
        {9, D::LoopPlay, "9", "&Loop"},
        {10, D::AutoStart, "12", "Auto &Start Zelmarin When Loaded"},
        {11, 0, nullptr, "&Open URL In Current Browser"},
    }};
    return t;
}

const std::array<int, 10>& PlayerOptions::controlOrder()
{
    // Boxes 7 and 11 have no control property and are left out.
    static const std::array<int, 10> order{0, 1, 2, 3, 4, 5, 6, 8, 9, 10};
    return order;
}

namespace {

std::unique_ptr<QSettings> store()
{
    // Each call opens a fresh QSettings. Pending writes are flushed when the unique_ptr destroys
    // it as the caller returns.
    const auto [organisation, application] = RecentFile::organisationAndApplication(QString::fromLatin1(kSettingsApp));
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organisation, application);
}

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

bool readBool(const QString& text, bool fallback)
{
    // Accepts True or False in any case, or an integer with nonzero meaning true: "0" gives false,
    // "yes" gives the fallback.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n != 0 : fallback;  // unreadable: the property keeps its value
}

int readInt(const QSettings& s, const QString& key, int fallback)
{
    bool ok = false;
    // A missing or non-numeric value gives the fallback; "-5" gives −5.
    const int n = s.value(key).toString().toInt(&ok);
    return ok ? n : fallback;
}

}  // namespace

StoredOptions PlayerOptions::restore(IDispatch* control, QSize screen)
{
    const auto settings = store();
    QSettings& s = *settings;
    StoredOptions out;
    s.beginGroup(QStringLiteral("Options"));
    for (int index : controlOrder()) {
        const OptionEntry& e = table()[index];
        Variant current;
        getProperty(control, e.property, current);
        const bool value = readBool(s.value(QString::fromLatin1(e.key)).toString(), current.asBoolean());
        putProperty(control, e.property, Variant(value));
    }
    // The toggles are normalised to 0 or 1: a stored 5 reads as 1.
    out.bookInsert = readInt(s, QStringLiteral("7"), 0) != 0 ? 1 : 0;
    out.awOnTop = readInt(s, QStringLiteral("10"), 0) != 0 ? 1 : 0;
    out.folderKey = s.value(QStringLiteral("11")).toString();
    s.endGroup();
    s.beginGroup(QStringLiteral("Positions"));
    for (int i = 0; i < WindowPositions::kCount; ++i) {
        const QString key = QString::fromLatin1(WindowPositions::kKeys[i]);
        // Keys ending in Top or Height are clamped against the screen height, the others against
        // its width. A missing key is read as kNotSet before clamping.
        const bool vertical = key.endsWith(QLatin1String("Top")) || key.endsWith(QLatin1String("Height"));
        out.positions.values[i] = WindowLayout::clampToScreen(readInt(s, key, WindowLayout::kNotSet), vertical ? screen.height() : screen.width());
    }
    return out;
}

bool PlayerOptions::save(IDispatch* control, const StoredOptions& stored)
{
    const auto settings = store();
    QSettings& s = *settings;
    s.beginGroup(QStringLiteral("Options"));
    for (int index : controlOrder()) {
        const OptionEntry& e = table()[index];
        Variant v;
        getProperty(control, e.property, v);
        // Written as True/False text, which readBool reads back.
        s.setValue(QString::fromLatin1(e.key), boolText(v.asBoolean()));
    }
    s.setValue(QStringLiteral("7"), QString::number(stored.bookInsert));
    s.setValue(QStringLiteral("10"), QString::number(stored.awOnTop));
    s.setValue(QStringLiteral("11"), stored.folderKey);
    s.endGroup();
    s.beginGroup(QStringLiteral("Positions"));
    for (int i = 0; i < WindowPositions::kCount; ++i)
        s.setValue(QString::fromLatin1(WindowPositions::kKeys[i]), QString::number(stored.positions.values[i]));
    s.endGroup();
    // sync flushes the store before status is read, so a failed write shows in the result.
    s.sync();
    return s.status() == QSettings::NoError;
}

}  // namespace zm::player
