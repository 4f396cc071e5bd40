#pragma once
// Fixed texts of the authoring program.

#include <QString>

namespace zm::maker {

inline const QString kAppTitle = QStringLiteral("Corvane Zelmarin Maker 2.1 beta 1");
inline const QString kSettingsKey = QStringLiteral("Zelmarin\\zmMaker");
inline const QString kDocumentCaptionPrefix = QStringLiteral("Corvane Zelmarin - ");
// An editing window named by Save As.
inline const QString kSavedAsCaptionPrefix = QStringLiteral("Zelmarin File - ");
inline const QString kFrameDesignCaption = QStringLiteral("Zelmarin Maker");
inline const QString kFrameCaption = QStringLiteral("Corvane Zelmarin Maker");
inline const QString kSecondInstanceText = QStringLiteral("An Instance of Zelmarin Maker is Running Now.");

}  // namespace zm::maker
