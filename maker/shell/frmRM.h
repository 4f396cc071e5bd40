#pragma once
// The streaming export dialog "Creating RealVideo...": the settings of one export (frame rate,
// image quality, audio codec, output file, title, author, copyright) and the run that plays the
// document's video once through the export graph, writes the image map and merges sound, picture
// and map into the output file.
//
// One instance serves the program run: the texts and codec chosen at a Start are shown again at
// the next opening. Each run keeps its temporary files in a private folder of its own (in the
// per-user cache), which goes with every end of the run; a run's start removes the folders of runs
// that were killed (ExportRunFolder).

#include "interfaces/zmData.h"
#include "maker/shell/ExportGraph.h"
#include "platform/ui/RecentFile.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;

namespace zm::maker {

class ExportRunFolder;
class cZelmarin;

class frmRM : public QDialog {
    Q_OBJECT
public:
    explicit frmRM(QWidget* parent = nullptr);
    ~frmRM() override;

    // The audio codec entries, in the index order the encoder takes.
    static const QStringList& codecNames();
    // The frame rate shown for slider position v (1 to 50).
    static float frameRateAt(int v);
    // The temporary file names of a run.
    static constexpr const char* kTempDocument = "$$tmp.zmf";
    static constexpr const char* kTempAudio = "$$a.rm";
    static constexpr const char* kTempVideo = "$$v.rm";
    static constexpr const char* kTempMap = "$$map.txt";

    // Prepares the dialog for one export of `file`, whose hotspots `model` computes per frame.
    void InitForm(ComPtr<zmdata::_cZmFile> file, std::shared_ptr<cZelmarin> model);

    void CommandStart_Click();
    void StartReal();
    void CommandEnd_Click();
    void CommandCancel_Click();
    void CommandBrowse_Click();
    float GetFrameRate() const;

    // Run state.
    QString sOutput;
    bool Canceled = false;
    bool IsBusy = false;

    // Where the merge tool and its plug-in folder are: the program's folder unless set.
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    QString programFolder() const;
    // How the run's graph is made: the graph server's unless set.
    void setGraphFactory(ExportGraphFactory factory) { graphFactory_ = std::move(factory); }
    // The folder of the running export's temporary files; empty outside a run.
    QString runFolder() const;
    // The folder the runs' folders are made in.
    static QString runsFolder();
    // Milliseconds the merge may take before it is given up.
    void setMergeTimeout(int ms) { mergeTimeoutMs_ = ms; }

    // Controls.
    QLabel* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLineEdit* TxtTitle = nullptr;
    QLineEdit* TxtAuthor = nullptr;
    QLineEdit* TxtCopyright = nullptr;
    QLabel* LabelRate = nullptr;
    QSlider* SliderRate = nullptr;
    QLabel* LabelQuality = nullptr;
    QSlider* SliderQuality = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* CommandBrowse = nullptr;
    QPushButton* CommandStart = nullptr;
    QPushButton* CommandEnd = nullptr;
    QPushButton* CommandCancel = nullptr;

public slots:
    // Escape and the window's close: Cancel's handling, so a run is never left behind.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    void setSettingsEnabled(bool on);
    void status(const QString& text, Qt::Alignment alignment);
    // The encoding has stopped: the image map, the merge and the clean-up.
    void Finish();
    // Lets window events run for `ms`, or until `until` answers true (the loop's polls and the
    // four-tick pause).
    void Wait(int ms, const std::function<bool()>& until = {});
    // The end of every run: the temporary files go, the dialog unloads.
    void cleanUp();
    void unload();
    QString tempPath(const char* name) const;

    // Settings kept between openings.
    ComPtr<zmdata::_cZmFile> mZmFile;
    std::shared_ptr<cZelmarin> mModel;
    std::int16_t mAudioCodec = -1;
    QString mTitle;
    QString mAuthor;
    QString mCopyright;
    RecentFile mRecentReal;

    // The running export.
    std::unique_ptr<ExportGraph> graph_;
    std::unique_ptr<ExportRunFolder> run_;
    bool mFinished = false;
    QString programFolder_;
    ExportGraphFactory graphFactory_;
    int mergeTimeoutMs_ = 600000;
};

}  // namespace zm::maker
