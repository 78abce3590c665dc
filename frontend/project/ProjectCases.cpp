/*
 * Holds a project text in memory as one TProgramData per stage, each on its own input tables, so
 * values can be read and changed by name and the text written again. Read opens the whole text
 * into stage 1 and, for a staged project, opens it again into a fresh project for each later stage
 * before reading that stage's split text over it. Has, Set and ModelLimitProblem run the
 * ProjectParameters functions over every stage, and KeepNodes must run before RestoreNodes.
 */
#include "ProjectCases.h"

#include "TextFile.h"

namespace truvex {

TProgramData& TProjectCases::FreshProject(std::size_t index)
{
    // Read asks for indexes 0, 1, 2 in turn, so one push_back adds the missing stage; a later Read
    // reuses the stage and its tables, and emplace replaces the old project object.
    if (index >= stages_.size())
        stages_.push_back(std::make_unique<StageData>(TInputTables::FromResource()));
    StageData& stage = *stages_[index];
    return stage.project.emplace(*stage.tables);
}

void TProjectCases::Read(const std::string& fileName, const std::string& content, FileLayout layout)
{
    // StageCount() reports stagesRead_, so a failed open leaves it at 0 and a failing later stage
    // leaves it at the stages read before it.
    stagesRead_ = 0;
    TProgramData& first = FreshProject(0);
    first.OpenText(fileName, content, layout);
    stagesRead_ = 1;
    if (first.StageCount <= 1)
        return;
    const std::vector<std::string> texts = TProgramData::SplitStagedText(SplitLines(content));
    const int stageCount = first.StageCount;
    for (std::size_t index = 0; index < texts.size() && index < static_cast<std::size_t>(stageCount); ++index) {
        // Every stage is read over the first, as the desktop program reads
        // a stage over the data of the one before.
        TProgramData& stage = index == 0 ? first : FreshProject(index);
        if (index > 0)
            stage.OpenText(fileName, content, layout);
        stage.CurrentStage = static_cast<int>(index) + 1;
        // While its text is read, the stage takes the flags of the file's layout;
        // SetCurrentLayoutFlags afterwards makes Text write the current layout.
        stage.HasMomentEICount = layout == FileLayout::Current || layout == FileLayout::Y2013;
        stage.HasTiebackCount = layout == FileLayout::Current;
        try {
            stage.ReadStageText(texts[index]);
        } catch (const EInOutError& error) {
            throw EInOutError("Stage " + std::to_string(index + 1) + ": " + error.what());
        }
        // The first stage's count is set again after the stage's own text is read.
        stage.StageCount = stageCount;
        stage.SetCurrentLayoutFlags();
        stagesRead_ = index + 1;
    }
}

bool TProjectCases::Has(const TParameterRef& ref) const
{
    for (int stage = 1; stage <= StageCount(); ++stage)
        if (HasParameter(Stage(stage), ref))
            return true;
    return false;
}

// A value beyond its range is refused by the first SetParameter call, before any stage changes,
// because the range check comes first and is the same in every stage.
void TProjectCases::Set(const TParameterRef& ref, long double value)
{
    if (!Has(ref))
        // The first stage's message says why.
        SetParameter(Stage(1), ref, value);
    for (int stage = 1; stage <= StageCount(); ++stage)
        if (HasParameter(Stage(stage), ref))
            SetParameter(Stage(stage), ref, value);
}

std::string TProjectCases::ModelLimitProblem(const TParameterRef& ref) const
{
    for (int stage = 1; stage <= StageCount(); ++stage)
        if (std::string problem = truvex::ModelLimitProblem(Stage(stage), ref); !problem.empty())
            return StageCount() > 1 ? "stage " + std::to_string(stage) + ": " + problem : problem;
    return {};
}

void TProjectCases::KeepNodes()
{
    keptNodes_.clear();
    for (int stage = 1; stage <= StageCount(); ++stage) {
        const TProgramData& project = Stage(stage);
        for (const TProjectParameter& parameter : ProjectParameters()) {
            if (!parameter.Range.Whole)
                continue;
            // The increment count is one value per stage, kept as row 0; a node column gives one
            // entry for each row its table has.
            const int rows = parameter.Place == TParameterPlace::Increments ? 1 : project.Table(parameter.Table).RowCount();
            for (int row = 0; row < rows; ++row)
                if (const TParameterRef ref{parameter.Name, &parameter, row}; HasParameter(project, ref))
                    keptNodes_.push_back({stage, ref, GetParameter(project, ref)});
        }
    }
}

void TProjectCases::RestoreNodes()
{
    // The increment count comes first in the list, so the nodes it moves
    // are put back after it.
    for (const KeptValue& kept : keptNodes_)
        RestoreParameter(Stage(kept.stage), kept.ref, kept.value);
}

std::string TProjectCases::Text()
{
    // Only a single project not marked as staged is written as a project file; otherwise the stage
    // texts are joined, stage 1 first.
    if (StageCount() == 1 && Stage(1).StageCount <= 1)
        return Stage(1).ProjectText();
    std::string text;
    for (int stage = 1; stage <= StageCount(); ++stage)
        text += Stage(stage).StageText();
    return text;
}

}  // namespace truvex
