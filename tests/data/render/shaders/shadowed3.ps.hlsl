#define RM_UNDERWATER 1
float4x4 cScreenToTextureMat : register(c0);
float4 cCloudShadowMat[2] : register(c4);
float3 cWorldSpaceEyePos : register(c6);
float4x4 cViewMat : register(c7);
float4x4 cInvViewMat : register(c11);
float4x4 cViewProjMat : register(c15);
float4x4 cInvViewProjMat : register(c19);
float4x4 cProjMat : register(c23);
float4 cSysParam0 : register(c27);
float4 cSysParam1 : register(c28);
float4 cSysParam2 : register(c29);
float4 cSysParam3 : register(c30);
float3 cWorldSpaceCamXaxis : register(c31);
float3 cWorldSpaceCamYaxis : register(c32);
float4 cTime : register(c33);
float4 cElapsedTime : register(c34);
float3 cFogParams : register(c35);
float3 cFogHeightParams : register(c36);
float4 cFogColor : register(c37);
float4 cFogDirColor4[4] : register(c38);
float cSpecularPower : register(c42);
float4 cAmbientColor : register(c43);
float4 cDirLightDiffuseColor : register(c44);
float4 cDirLightSpecularColor : register(c45);
float4 cAmbientCube[6] : register(c46);
float3 cDirLightWorldSpaceDir : register(c52);
float4x4 cShadowMapMat0 : register(c53);
float4x4 cShadowMapMat1 : register(c57);
float4x4 cShadowMapMat2 : register(c61);
float4x4 cShadowMapMat3 : register(c65);
float3 cShadowLightDir : register(c69);
float4 cShadowLimits : register(c70);
float4 cShadowDepthScale : register(c71);
float2 cFogUWParams : register(c72);
float3 cFogUWHeightParams : register(c73);
float4 cFogUWColor : register(c74);
float2 cIsOverWave : register(c75);
float4 cShadowMapSizeData : register(c76);
float2 cCausticsScale;
float4 cCausticsColor;
float4x4 cWorldMat;
float4x4 cInvWorldMat;
float4 cVtxElemScale[8];
float4 cVtxElemOffset[8];
float4x3 cBoneMatrices[24];
float4x3 cPrevBoneMatrices[24];
float4x3 cSkinMatrices[24];
float cVisibility;
float cLODValue;
float cPointLightCount;
float4x2 cPointLightsData[4];
float4 cMatDiffColor;

float4 cTint;


struct sInterpolators
{
	float4 TexCoord0	: TEXCOORD0;
	float1 TexCoord1	: TEXCOORD1;
	float4 Color0	: COLOR0;
	float  Fog	: FOG;
	float2  vPos	: VPOS;
};


struct sPixelIn
{
	float2		Uv;
	float3		WorldNormal;
	float		Fog;
	float4		Tint;
	float2 vPos;
};


struct sSysValues
{
	float4		DiffuseColor;
	float4		SpecularColor;
	float4		EmissiveColor;
	float		SpecularPower;
	float3		Normal;
	float		Depth;
	float		CustomValue0;
	float		CustomValue1;
	float		CustomValue2;
	float		CustomValue3;
	float2		CustomVec2_0;
	float2		CustomVec2_1;
	float2		CustomVec2_2;
	float2		CustomVec2_3;
	float4		CustomVec4_0;
	float4		CustomVec4_1;
};

sampler2D	DiffuseMap		: register(s0);
 		float4 GetShadow(sampler2D ShadowBufferSampler, float4 WorldPos, float4 UV0, float4 UV1, float4 UV2, float4 UV3, float ShadowMultiplier = 1.0) 		{ 			float4 ShadowTC; 			float4 shadowfade = float4(0,0,0,0); 						if (WorldPos.z>0) 			{ 				shadowfade=saturate((WorldPos.w+200)/200); 				ShadowTC=UV3; 			} 			else 			if (WorldPos.y>0) ShadowTC=UV2; 			else 			if (WorldPos.x>0) ShadowTC=UV1; 			else 			ShadowTC=UV0; 			
float4 shadowpos = float4(ShadowTC.xy/ShadowTC.w,saturate(ShadowTC.z),1);
return tex2Dproj(ShadowBufferSampler, shadowpos)*ShadowMultiplier+shadowfade;
}
 				 float4 GetMapShadow(sampler2D ShadowBufferSampler, float4 UV0) 				 { 				 float4 ShadowTC; 				 ShadowTC=UV0; 				 
float4 shadowpos = float4(ShadowTC.xy/ShadowTC.w,saturate(ShadowTC.z),1);
return tex2Dproj(ShadowBufferSampler, shadowpos);
}
 				 float4 GetAmbient(float3 i_Norm) 				 { 					 float3 norm = i_Norm * i_Norm; 					 float3 isNegative = i_Norm < 0; 					 float4 ambi = 	norm.x * cAmbientCube[isNegative.x] + 									norm.y * cAmbientCube[isNegative.y + 2] + 									norm.z * cAmbientCube[isNegative.z + 4]; 					 return ambi; 				 } 				 float4 GetFog(float3 i_Eye2Vec) 				 { 					 float2 dir = i_Eye2Vec.xz; 					 float2 dir_power = dir * dir; 					 float2 isNegative = dir < 0; 					 float4 fogcol = 	dir_power.x * cFogDirColor4[isNegative.x] + 										dir_power.y * cFogDirColor4[isNegative.y + 2]; 					 return lerp(   fogcol, cFogColor, abs( dot(i_Eye2Vec,float3(0,-1,0)) )    ); 				 }
 				inline float4 tex2D_sRGB(sampler2D Tex, float2 UV) 				{ 					float4 col = tex2D(Tex,UV); 					col = float4(pow(col.xyz,2.2),col.a); 					return col; 				} 				inline float4 tex2Dproj_sRGB(sampler2D Tex, float4 UV) 				{ 					float4 col = tex2Dproj(Tex,UV); 					col = float4(pow(col.xyz,2.2),col.a); 					return col; 				} 				inline float4 tex2Dlod_sRGB(sampler2D Tex, float4 UV) 				{ 					float4 col = tex2Dlod(Tex,UV); 					col = float4(pow(col.xyz,2.2),col.a); 					return col; 				}

void ShaderCode(sPixelIn IN, inout sSysValues SYS)
{
		SYS.DiffuseColor = tex2D(DiffuseMap, IN.Uv) * cTint;
}

void EffectCode(sPixelIn IN, inout sSysValues SYS, out float4 FinalColor[2], out float Depth)
{
		FinalColor[0] = SYS.DiffuseColor * IN.Tint; FinalColor[1] = IN.vPos.xyxy; Depth = 0.5;
}

sPixelIn UnpackInterpolators(sInterpolators INT)
{
		sPixelIn PixelIn;

		PixelIn.Uv.x = INT.TexCoord0.x;
		PixelIn.Uv.y = INT.TexCoord0.y;
		PixelIn.WorldNormal.x = INT.TexCoord0.z;
		PixelIn.WorldNormal.y = INT.TexCoord0.w;
		PixelIn.WorldNormal.z = INT.TexCoord1.x;
		PixelIn.Tint.x = INT.Color0.x;
		PixelIn.Tint.y = INT.Color0.y;
		PixelIn.Tint.z = INT.Color0.z;
		PixelIn.Tint.w = INT.Color0.w;
		PixelIn.Fog = INT.Fog;
		PixelIn.vPos = INT.vPos;
		return PixelIn;
}

void main(sInterpolators INT, out float4 Color0 : COLOR0, out float4 Color1 : COLOR1, out float Depth : DEPTH)
{

Color0=0; Color1=0; Depth=0;
		sPixelIn		IN = UnpackInterpolators(INT);
		sSysValues		SYS;
		float4			FinalColors[2];
		SYS.DiffuseColor=0;
		SYS.SpecularColor=0;
		SYS.EmissiveColor=0;
		SYS.SpecularPower=0;
		SYS.Normal=0;
		SYS.Depth=0;
		SYS.CustomValue0=0;
		SYS.CustomValue1=0;
		SYS.CustomValue2=0;
		SYS.CustomValue3=0;
		SYS.CustomVec2_0=0;
		SYS.CustomVec2_1=0;
		SYS.CustomVec2_2=0;
		SYS.CustomVec2_3=0;
		SYS.CustomVec4_0=0;
		SYS.CustomVec4_1=0;

			ShaderCode(IN,SYS);
			EffectCode(IN,SYS,FinalColors,Depth);

FinalColors[0].xyz = min(pow(FinalColors[0].xyz,0.25)*23,120*FinalColors[0].xyz);


Color0=FinalColors[0];

Color0.rgb=lerp(cFogDirColor,Color0.rgb,INT.Fog);

Color0.a=SYS.DiffuseColor.a * saturate(cVisibility);


Color1=FinalColors[1];

}
