#pragma once
// Registers the components of the sharing folder.
void registerSharingComponents();
