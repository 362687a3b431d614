#pragma once
// Engine-provided components: sound sources, particle bursts and emitters,
// animation clips and the timed remover.
void registerPlatformComponents();
