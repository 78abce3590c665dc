/*
 * Builds the snapshot that the command rules read. It copies the project's units, earth-pressure
 * choice, Apply switches, long-term flag and stage numbers, checks the disk for the project file
 * and three files beside it, and asks each result graph whether it has curves. The caller passes
 * in whether results are loaded and whether the 3D view is shown; neither is read from the
 * session.
 */
#include "ProjectState.h"

#include "FileRules.h"
#include "project/TextFile.h"
#include "results/GraphPicture.h"
#include "session/ProjectSession.h"

namespace truvex {

TProjectState ProjectStateOf(const ProjectSession& session, bool resultsLoaded, bool view3DShown)
{
    const TProgramData& p = session.Project();
    const TResultGraphs& g = session.Graphs();
    TProjectState s;
    s.Units = p.Units();
    s.EarthPressureChoice = p.EarthPressureChoice;
    s.GeneratePYCurves = p.GeneratePYCurves;
    s.EarthPressureGenerated = p.EarthPressureGenerated;
    s.ApplyConcentratedLoads = p.ApplyConcentratedLoads;
    s.ApplyTiebacks = p.ApplyTiebacks;
    s.ApplyRestraints = p.ApplyRestraints;
    s.ApplyExternalPY = p.ApplyExternalPY;
    s.ApplyLateralSprings = p.ApplyLateralSprings;
    s.ApplyPYModification = p.ApplyPYModification;
    s.ApplySurcharge = p.ApplySurcharge;
    s.ApplyMomentEI = p.ApplyMomentEI;
    s.LongTermAnalysis = p.LongTermAnalysis;
    s.StageCount = p.StageCount;
    s.CurrentStage = p.CurrentStage;

    // Each file test hits the disk when the state is taken, so a file written or deleted since the
    // last call shows up at the next one.
    s.ProjectFileExists = FileExists(p.FileName);
    s.RunNotesExist = FileExists(SiblingFile(p.FileName, RunNotesExtension));
    s.ReportExists = FileExists(SiblingFile(p.FileName, ReportExtension));
    s.PlotDataExists = FileExists(SiblingFile(p.FileName, PlotDataExtension));
    s.ResultsLoaded = resultsLoaded;
    s.PYDrawable = GraphHasCurves(g.pltPY);
    s.DeflectionDrawable = GraphHasCurves(g.pltDef);
    s.MomentDrawable = GraphHasCurves(g.pltMom);
    s.ShearDrawable = GraphHasCurves(g.pltShear);
    s.ReactionDrawable = GraphHasCurves(g.pltSoil);
    s.PressureDrawable = GraphHasCurves(g.pltLD);
    s.View3DShown = view3DShown;
    return s;
}

}  // namespace truvex
