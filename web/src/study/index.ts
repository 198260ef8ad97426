// The Study folder's public door: room templates and where they come from.
export { NormalizedPoint, NormalizedRect } from "./geometry";
export {
  Atmosphere,
  CertificatePlacement,
  CertificatePlacementOverride,
  CssBlendMode,
  DynamicDisplay,
  EffectGlow,
  RoomTemplate,
  RoomTemplateFeature,
  TemplateEffect,
  TemplateHotspot,
  TemplateIssue,
  TemplateOverlay,
  ZoomTarget,
  kCharacterFrameOverlayId,
  kRoomTemplateFeatures,
  kTemplateIssueCodes,
} from "./roomTemplate";
export type { CharacterFrameOverlay } from "./roomTemplate";
export { hotspotIdentities } from "./hotspotIdentities";
export type { HotspotIdentity, HotspotRequirement } from "./hotspotIdentities";
export { hotspotOverlapRatio, validateRoomTemplate } from "./validateRoomTemplate";
export { acceptRoomTemplate, normalizeLegacyRoomTemplate } from "./acceptRoomTemplate";
export {
  canonicalRoomTemplateId,
  installedRoomTemplateId,
  installedThemeIdOf,
  kDefaultRoomTemplateId,
} from "./roomTemplateIds";
export {
  completeDefaultTemplateDraft,
  loadRoomTemplateDraft,
  roomTemplateDraftKey,
  saveRoomTemplateDraft,
} from "./roomTemplateDrafts";
export type { DraftStorage } from "./roomTemplateDrafts";
// Study packages as the page reads them.
export {
  DisplayAction,
  DisplayFit,
  DisplaySource,
  GlowTint,
  PackageBounds,
  PackageGlow,
  PackageHotspot,
  PackageHotspotsFile,
  PackageOutline,
  PackagePath,
  PackagePoint,
  PackageRegion,
  PackageRegionsFile,
  ReducedMotionMode,
  isSafePackagePath,
  kPackageRegionTypes,
  kUnsafePackagePath,
} from "./packageFiles";
export {
  InstalledStudyTheme,
  StudyAnimationAsset,
  StudyCanvas,
  StudyCompatibility,
  StudyCompletionCertificatePlacement,
  StudyCertificatePlacementOverride,
  StudyManifest,
  StudyThemeIdentity,
} from "./studyManifest";
export { packageHotspotFeatures, packageHotspotToTemplateHotspot } from "./packageHotspots";
export type { HotspotSource } from "./packageHotspots";
// Room sources: built-in, installed, registered; the resolver.
export type { BuiltInStudy } from "./builtInStudy";
export { kBuiltInStudies } from "./builtInStudies";
export { builtInRoomTemplates, builtInStudyToRoomTemplate, kDefaultRoomTemplate } from "./builtInRoomTemplates";
export { defaultVariantImage } from "./studyConversion";
export { installedStudyFileUrl, installedStudyToRoomTemplate, loadInstalledRoomTemplates } from "./installedStudies";
export { kRoomTemplateRegistryAddress, loadRoomTemplateRegistry, resolveRoomTemplate } from "./roomTemplateRegistry";
export type { ResolvedRoomTemplate } from "./roomTemplateRegistry";
// The Study screen.
export { StudyWorkspace, kChairFocusDelayMs } from "./StudyWorkspace";
export type { StudyFeatureExit, StudyWorkspaceProps } from "./StudyWorkspace";
export { kLooseScenesEntryId } from "./studyOutline";
export type { StudyOutlineEntry } from "./studyOutline";
export type { HotspotHintsSetting } from "./StudyTopBar";
export { studyFonts } from "./studyFonts";
export { warmStudyCode } from "./warmStudyCode";
