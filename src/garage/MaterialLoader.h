#pragma once
// On a paintable bus template: the bus's colour and texture lists and the parts that wear them.
// Whoever creates a bus instance (the garage showroom, a driving level) sets currentMaterialIndex
// and isTexture and calls LoadMaterial(), which puts that entry on the body and on every door.
#include <vector>

#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/render.h"

class MaterialLoader : public platform::Component {
public:
    platform::Handle<platform::GameObject> busBody;               ///< body part; its MeshRenderer gets the look
    std::vector<platform::Handle<platform::GameObject>> busDoors; ///< door parts; each MeshRenderer gets the same look
    bool isTexture = false;                                        ///< false: use `colors`, true: `textures`; set before LoadMaterial
    int currentMaterialIndex = 0;                                  ///< index into that list; set before LoadMaterial
    std::vector<platform::Material> textures;                      ///< texture looks, in the garage panel's order
    std::vector<platform::Material> colors;                        ///< paint looks, in the garage panel's order; 0 is the factory paint
    platform::Handle<platform::MeshRenderer> render;               ///< busBody's renderer, looked up on creation

    /// Looks up `render` on busBody.
    void awake() override;

    /// Puts entry currentMaterialIndex of the chosen list on the body and the doors. An empty list
    /// leaves the template's looks; an index outside a non-empty list is reported and changes nothing.
    void LoadMaterial();

    static void reflect(platform::Reflect<MaterialLoader>& r) {
        r.field("busBody", &MaterialLoader::busBody)
            .field("busDoors", &MaterialLoader::busDoors)
            .field("isTexture", &MaterialLoader::isTexture)
            .field("currentMaterialIndex", &MaterialLoader::currentMaterialIndex)
            .field("textures", &MaterialLoader::textures)
            .field("colors", &MaterialLoader::colors)
            .field("render", &MaterialLoader::render)
            .op("LoadMaterial", &MaterialLoader::LoadMaterial);
    }
};
