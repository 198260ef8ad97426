// The Study as the home view: its inputs gathered from the stores and its callbacks
// turned into store updates. Every way out sets the workspace mode, then leaves.
import {
  SoundscapeId,
  selectActiveScene,
  selectGraph,
  useProjectStore,
  type ProjectGraph,
  type Scene,
  type WorkspaceMode,
} from "../../project";
import { StudyWorkspace, type StudyFeatureExit } from "../../study";
import { chooseSoundscape, studySoundscapes, useFocusStore, wantsParagraphFocus } from "../focus";
import { useEditorHandwritingFont } from "../imports";
import { endWritingSession, WritingSessionRituals } from "../session";
import { ActiveSceneEditor } from "./ActiveSceneEditor";
import { studyFeatureExit } from "./studyExits";
import { studyOutline } from "./studyOutline";

type Props = {
  graph: ProjectGraph;
  scene: Scene;
  onLeave(): void;
};

const project = () => useProjectStore.getState();
const focus = () => useFocusStore.getState();

/** The Study over the open project's active scene; nothing while there is none. */
export function StudyHome({ onLeave }: Pick<Props, "onLeave">) {
  // The room's outline and the writing view read the whole graph, so the Study renders with each change.
  const graph = useProjectStore(selectGraph);
  const scene = useProjectStore(selectActiveScene);
  if (graph === null || scene === undefined) return null;
  return <StudyHomeView graph={graph} scene={scene} onLeave={onLeave} />;
}

function StudyHomeView({ graph, scene, onLeave }: Props) {
  const saveStatus = useProjectStore((state) => state.saveStatus);
  const preferences = useFocusStore((state) => state.preferences);
  const focusMode = useFocusStore((state) => state.wickglassActive);
  const handwritingFont = useEditorHandwritingFont(graph);
  const { session } = graph;

  const leaveFor = (mode: WorkspaceMode, extra = {}) => {
    project().updateSession({ workspaceMode: mode, ...extra });
    onLeave();
  };

  return (
    <>
      <StudyWorkspace
        sceneId={scene.id}
        sceneTitle={scene.title}
        wordCount={scene.statistics.wordCount}
        outline={studyOutline(graph)}
        saveStatus={saveStatus}
        activeRoomTemplateId={session.activeRoomTemplateId}
        reduceMotion={preferences.reduceMotion}
        hotspotHints={preferences.studyHotspotHints}
        ambientSound={preferences.ambientSound}
        soundscapeId={preferences.soundscapeId}
        ambientVolume={preferences.ambientVolume}
        soundscapes={studySoundscapes(session.importedSoundscape)}
        editor={
          <ActiveSceneEditor
            sceneId={scene.id}
            paragraphFocus={wantsParagraphFocus(focusMode, preferences)}
            handwritingFont={handwritingFont}
            typography={graph.bookSettings.typography}
          />
        }
        onSound={(on) => focus().updatePreferences({ ambientSound: on })}
        onSoundscape={(id) => {
          const known = SoundscapeId.safeParse(id);
          if (known.success) chooseSoundscape(known.data);
        }}
        onVolume={(volume) => focus().updatePreferences({ ambientVolume: volume })}
        onHotspotHints={(value) => focus().updatePreferences({ studyHotspotHints: value })}
        onEndSession={endWritingSession}
        onScene={(id) => void project().switchScene(id)}
        onRoomTemplate={(id) => project().updateSession({ activeRoomTemplateId: id })}
        onOpenBook={() => leaveFor("book")}
        onFeature={(feature: StudyFeatureExit) => {
          const exit = studyFeatureExit(feature);
          leaveFor(exit.workspaceMode, exit.activeWorldType === undefined ? {} : { activeWorldType: exit.activeWorldType });
        }}
        onExit={onLeave}
      />
      <WritingSessionRituals onOpenManuscript={onLeave} />
    </>
  );
}
