// A study package's manifest and the installation record that list_installed_study_themes
// returns, as the page reads them. The native writer puts null for every absent optional
// key, so optional keys here accept null as well.
import { z } from "zod";
import { PackagePath } from "./packageFiles";

export const StudyThemeIdentity = z.object({
  id: z.string().min(1),
  name: z.string(),
  author: z.string(),
  version: z.string(),
  description: z.string().nullish(),
  tags: z.array(z.string()).nullish(),
});
export type StudyThemeIdentity = z.infer<typeof StudyThemeIdentity>;

export const StudyCompatibility = z.object({ minimumAppVersion: z.string() });
export type StudyCompatibility = z.infer<typeof StudyCompatibility>;

export const StudyCanvas = z.object({
  width: z.number().int().positive(),
  height: z.number().int().positive(),
  aspectRatio: z.string(),
});
export type StudyCanvas = z.infer<typeof StudyCanvas>;

export const StudyAnimationAsset = z.object({
  id: z.string().min(1),
  type: z.literal("video"),
  path: PackagePath,
  mimeType: z.literal("video/webm"),
  durationSeconds: z.number().nullish(),
  hasAlpha: z.boolean(),
  backgroundMode: z.enum(["black", "transparent", "unsupported"]),
});
export type StudyAnimationAsset = z.infer<typeof StudyAnimationAsset>;

export const kCertificateAnchors = ["top-left", "top-center", "center", "bottom-center"] as const;

export const StudyCertificatePlacementOverride = z.object({
  x: z.number().nullish(),
  y: z.number().nullish(),
  width: z.number().nullish(),
  rotationDegrees: z.number().nullish(),
  layer: z.number().int().nullish(),
});
export type StudyCertificatePlacementOverride = z.infer<typeof StudyCertificatePlacementOverride>;

export const StudyCompletionCertificatePlacement = z.object({
  enabled: z.boolean(),
  x: z.number(),
  y: z.number(),
  width: z.number(),
  rotationDegrees: z.number().nullish(),
  anchor: z.enum(kCertificateAnchors).nullish(),
  layer: z.number().int().nullish(),
  variantOverrides: z
    .object({
      day: StudyCertificatePlacementOverride.nullish(),
      night: StudyCertificatePlacementOverride.nullish(),
    })
    .nullish(),
});
export type StudyCompletionCertificatePlacement = z.infer<typeof StudyCompletionCertificatePlacement>;

export const StudyManifest = z.object({
  schemaVersion: z.number().int(),
  theme: StudyThemeIdentity,
  compatibility: StudyCompatibility,
  canvas: StudyCanvas,
  variants: z.record(z.string(), PackagePath),
  defaultVariant: z.string().nullish(),
  thumbnail: PackagePath.nullish(),
  preview: PackagePath.nullish(),
  hotspotsFile: PackagePath,
  regionsFile: PackagePath.nullish(),
  // Flags for the Study manager; carried as given.
  capabilities: z.unknown().optional(),
  effects: z.record(z.string(), PackagePath).nullish(),
  audio: z.record(z.string(), PackagePath).nullish(),
  animationAssets: z.array(StudyAnimationAsset).optional(),
  completionCertificatePlacement: StudyCompletionCertificatePlacement.nullish(),
});
export type StudyManifest = z.infer<typeof StudyManifest>;

export const InstalledStudyTheme = z.object({
  themeId: z.string().min(1),
  version: z.string(),
  installedAt: z.string(),
  originalPackageName: z.string(),
  checksum: z.string(),
  validationStatus: z.string(),
  installationPath: z.string().min(1),
  manifest: StudyManifest,
});
export type InstalledStudyTheme = z.infer<typeof InstalledStudyTheme>;
